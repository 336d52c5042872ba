#pragma once
// Private to engine/physics: scratch memory the world's queries reuse, so a query allocates
// nothing once the world has run one.

#include <btBulletDynamicsCommon.h>

namespace Engine::PhysicsDetail {

struct QueryScratch {
  btAlignedObjectArray<const btDbvtNode*> stack;  // walks of a compound's child tree
};

}  // namespace Engine::PhysicsDetail
