/*
 * Writes small JSON files, loads them as a folder into an asset database and checks the result:
 * data assets, object templates with resolved references, copies spawned into a scene, and
 * problems named by file and path. Types must be registered under their JSON names before loading,
 * which the fixture's SetUp does. Spawning copies a template; references inside the tree then lead
 * into the copy, while outside ones stay shared. The parameterized test loads one broken file per
 * case and expects one problem.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/engine.h"
#include "support/scene_fixture.h"

using namespace Engine;

namespace {

struct Tuning : Asset {
  float speed = 1;
  std::vector<int32_t> counts;
  // Only members named here can appear under "fields" in the JSON; another name is reported as
  // unknown.
  static void Reflect(Fields<Tuning>& f) {
    f.Field("speed", &Tuning::speed).Field("counts", &Tuning::counts);
  }
};

// A copy must treat the references differently: target is redirected into the new tree, while
// tuning and prefab go on pointing at the shared assets.
struct Link : Component {
  int32_t count = 0;
  Color tint;
  Ref<Engine::Transform> target;   // inside the same template
  Ref<Tuning> tuning;              // another asset
  Ref<Engine::GameObject> prefab;  // another template
  int32_t runtimeOnly = 0;         // not a setting: never copied
  static void Reflect(Fields<Link>& f) {
    f.Field("count", &Link::count)
        .Field("tint", &Link::tint)
        .Field("target", &Link::target)
        .Field("tuning", &Link::tuning)
        .Field("prefab", &Link::prefab);
  }
};

struct DerivedLink : Link {
  bool extra = false;
  // Inherit adds the base's fields, so one flat "fields" object can set both count and extra.
  static void Reflect(Fields<DerivedLink>& f) { f.Inherit<Link>().Field("extra", &DerivedLink::extra); }
};

class AssetsTest : public TestSupport::SceneFixture {
 protected:
  void SetUp() override {
    TypeRegistry::DataAsset<Tuning>("Tuning");
    TypeRegistry::Component<Link>("Link");
    TypeRegistry::Component<DerivedLink>("DerivedLink");
  }
};

// Refers to the assets tuning and other, so a test that loads it must write those files too, or
// the load reports a missing asset.
constexpr const char* kTemplate = R"({"type": "Template", "root": {
  "name": "Crowd", "position": [1, 2, 3],
  "components": [{"type": "Link", "fields": {"count": 7, "tint": "#FF000080", "target": {"ref": "Body/Head"},
                   "tuning": {"asset": "tuning"}, "prefab": {"asset": "other"}}}],
  "children": [{"name": "Body", "children": [{"name": "Head", "rotation": [0, 90, 0]}]},
               {"name": "Hidden", "active": false}]
}})";

TEST_F(AssetsTest, LoadsAssetsAndTemplatesWithReferences) {
  Write("tuning.json", R"({"type": "Tuning", "fields": {"speed": 2.5, "counts": [1, 2]}})");
  Write("crowd.json", kTemplate);
  Write("other.json", R"({"type": "Template", "root": {}})");
  ASSERT_TRUE(LoadAssets()) << FirstProblem();
  Tuning* tuning = db.Load<Tuning>("tuning");
  ASSERT_NE(tuning, nullptr);
  EXPECT_FLOAT_EQ(tuning->speed, 2.5f);
  EXPECT_EQ(tuning->counts, (std::vector<int32_t>{1, 2}));

  // Asking a template for a component type yields the component on its root object.
  Link* link = db.Load<Link>("crowd");
  ASSERT_NE(link, nullptr);
  EXPECT_EQ(link->count, 7);
  // The last two hex digits are alpha: 0x80 is 128, about 0.502.
  EXPECT_NEAR(link->tint.a, 128 / 255.0f, 1e-6);
  EXPECT_EQ(link->target.Get(), link->Transform().Find("Body/Head"));
  EXPECT_EQ(link->tuning.Get(), tuning);
  EXPECT_EQ(link->prefab.Get(), db.Load<GameObject>("other"));
  EXPECT_FALSE(link->Transform().Find("Hidden")->GameObject().ActiveSelf());
}

TEST_F(AssetsTest, TwoInstancesAreIndependentTreesWithTheirOwnReferences) {
  Write("tuning.json", R"({"type": "Tuning"})");
  Write("crowd.json", kTemplate);
  Write("other.json", R"({"type": "Template", "root": {}})");
  ASSERT_TRUE(LoadAssets()) << FirstProblem();
  GameObject& a = Spawn("crowd");
  GameObject& b = Spawn("crowd");
  Link* la = a.GetComponent<Link>();
  Link* lb = b.GetComponent<Link>();
  // Set on the source so that the Instantiate below can show that a member left out of Reflect
  // starts at its own default, 0.
  la->runtimeOnly = 5;
  EXPECT_EQ(a.Name(), "Crowd(Clone)");
  EXPECT_NE(la, lb);
  EXPECT_EQ(la->target.Get(), a.Transform().Find("Body/Head"));
  EXPECT_EQ(lb->target.Get(), b.Transform().Find("Body/Head"));
  // References outside the copied tree stay as they were.
  EXPECT_EQ(la->tuning.Get(), db.Load<Tuning>("tuning"));
  EXPECT_EQ(la->prefab.Get(), db.Load<GameObject>("other"));
  EXPECT_EQ(la->count, 7);
  EXPECT_EQ(scene.Instantiate(*la).runtimeOnly, 0);
  EXPECT_NEAR(a.Transform().Find("Body/Head")->LocalEulerAngles().y, 90, 1e-3);
  EXPECT_FALSE(a.Transform().Find("Hidden")->GameObject().ActiveInHierarchy());

  // Changing one copy leaves the template and the other copy alone.
  la->count = 1;
  // The template gives Body no position, so the other copy must still read zero after this move.
  a.Transform().Find("Body")->SetLocalPosition({5, 5, 5});
  EXPECT_EQ(lb->count, 7);
  EXPECT_EQ(db.Load<Link>("crowd")->count, 7);
  EXPECT_EQ(b.Transform().Find("Body")->LocalPosition(), Vector3(0));
}

TEST_F(AssetsTest, InheritedSettingsAreReadAndCopied) {
  Write("d.json", R"({"type": "Template", "root": {"components": [
    {"type": "DerivedLink", "fields": {"count": 3, "extra": true, "target": {"ref": ""}}}]}})");
  ASSERT_TRUE(LoadAssets()) << FirstProblem();
  auto& copy = Spawn<DerivedLink>("d");
  EXPECT_EQ(copy.count, 3);
  EXPECT_TRUE(copy.extra);
  EXPECT_EQ(copy.target.Get(), &copy.Transform());
}

// Brackets nested past any depth a designer writes, as a hostile or broken file would.
const char* DeepArrays() {
  // The function-local static keeps the text alive for the rest of the run, which the raw pointer
  // in a ProblemCase needs.
  static const std::string text = R"({"type": "Tuning", "fields": {"counts": )" + std::string(100000, '[') +
                                  std::string(100000, ']') + "}}";
  return text.c_str();
}
const char* DeepArraysPointer() {
  // The asset object is level 1, fields level 2 and the counts array level 3, so 126 further steps
  // reach level 129, the first past a limit of 128.
  static const std::string pointer = [] {
    std::string p = "/fields/counts";
    for (int i = 0; i < 126; ++i) p += "/0";
    return p;
  }();
  return pointer.c_str();
}
// Template children nested 100 objects deep: past the depth bound at the 64th object.
const char* DeepChildren() {
  // Each child opens an array and an object. The second loop closes them, and the last two braces
  // close root and the asset.
  static const std::string text = [] {
    std::string t = R"({"type": "Template", "root": {"name": "Top")";
    for (int i = 0; i < 100; ++i) t += R"(, "children": [{"name": "Child")";
    for (int i = 0; i < 100; ++i) t += "}]";
    return t + "}}";
  }();
  return text.c_str();
}
const char* DeepChildrenPointer() {
  static const std::string pointer = [] {
    // Root is level 2 and each of the 63 steps adds two, giving 128. The next children array is
    // level 129, the same limit as for plain arrays.
    std::string p = "/root";
    for (int i = 0; i < 63; ++i) p += "/children/0";
    return p + "/children";
  }();
  return pointer.c_str();
}

struct ProblemCase {
  const char* name;
  const char* file;
  const char* text;
  const char* pointer;
  const char* message;  // a part of the message
};

class AssetProblemsTest : public AssetsTest, public ::testing::WithParamInterface<ProblemCase> {};

TEST_P(AssetProblemsTest, NamesFileAndPath) {
  const ProblemCase& c = GetParam();
  // The case's only file, so the single expected problem must come from it.
  Write(c.file, c.text);
  EXPECT_FALSE(LoadAssets());
  ASSERT_EQ(db.Problems().size(), 1u);
  const AssetProblem& p = db.Problems().front();
  EXPECT_EQ(p.file, c.file);
  EXPECT_EQ(p.pointer, c.pointer);
  EXPECT_NE(p.message.find(c.message), std::string::npos) << p.ToString();
}

// The number cases fail at different sizes: 1e400 exceeds a double; -1e300 fits a double but no
// float; 3e9 is whole but above the int32 maximum of 2147483647; 18446744073709551615 is 2^64 - 1,
// the largest unsigned 64-bit integer. WrongAssetKind refers to its own file, a template without a
// Tuning. The lambda makes each name part of a test name, so names must be unique and use only
// letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Cases, AssetProblemsTest,
    ::testing::Values(
        ProblemCase{"Malformed", "bad.json", "{\"type\": ", "", "malformed JSON"},
        ProblemCase{"UnknownType", "t.json", R"({"type": "Nope"})", "/type", "unknown asset type"},
        ProblemCase{"UnknownField", "t.json", R"({"type": "Tuning", "fields": {"sped": 1}})", "/fields/sped",
                    "unknown field \"sped\""},
        ProblemCase{"WrongType", "t.json", R"({"type": "Tuning", "fields": {"counts": [1, "two"]}})",
                    "/fields/counts/1", "expected an integer"},
        ProblemCase{
            "DanglingLocalRef", "sub/p.json",
            R"({"type": "Template", "root": {"components": [{"type": "Link", "fields": {"target": {"ref": "Nope"}}}]}})",
            "/root/components/0/fields/target", "no object \"Nope\""},
        ProblemCase{
            "MissingAsset", "p.json",
            R"({"type": "Template", "root": {"children": [{"components": [{"type": "Link", "fields": {"tuning": {"asset": "gone"}}}]}]}})",
            "/root/children/0/components/0/fields/tuning", "no asset \"gone\""},
        ProblemCase{
            "WrongAssetKind", "p.json",
            R"({"type": "Template", "root": {"components": [{"type": "Link", "fields": {"tuning": {"asset": "p"}}}]}})",
            "/root/components/0/fields/tuning", "has no"},
        ProblemCase{"UnknownComponent", "p.json",
                    R"({"type": "Template", "root": {"components": [{"type": "Zzz"}]}})",
                    "/root/components/0/type", "unknown component type"},
        ProblemCase{"UnknownObjectMember", "p.json", R"({"type": "Template", "root": {"colour": 1}})",
                    "/root/colour", "unknown member"},
        ProblemCase{"NumberNoDoubleHolds", "t.json",
                    R"({"type": "Tuning", "fields": {"counts": [1, 1e400]}})", "/fields/counts/1",
                    "number out of range"},
        ProblemCase{"NumberNoFloatHolds", "t.json", R"({"type": "Tuning", "fields": {"speed": -1e300}})",
                    "/fields/speed", "too large"},
        ProblemCase{"IntegerNoInt32Holds", "t.json", R"({"type": "Tuning", "fields": {"counts": [3e9]}})",
                    "/fields/counts/0", "expected an integer from"},
        ProblemCase{"IntegerTooLargeForAnyInteger", "t.json",
                    R"({"type": "Tuning", "fields": {"counts": [18446744073709551615]}})", "/fields/counts/0",
                    "expected an integer from"},
        ProblemCase{"IntegerFromAHugeNumber", "t.json",
                    R"({"type": "Tuning", "fields": {"counts": [1e300]}})", "/fields/counts/0",
                    "expected an integer from"},
        ProblemCase{"DeepNesting", "t.json", DeepArrays(), DeepArraysPointer(), "nest more than"},
        ProblemCase{"DeepTemplateChildren", "p.json", DeepChildren(), DeepChildrenPointer(),
                    "nest more than"}),
    [](const auto& test) { return std::string(test.param.name); });

TEST(AssetsFolderTest, MissingFolderIsAProblem) {
  AssetDatabase db;
  EXPECT_FALSE(db.LoadFolder("/nonexistent/tiltcrush"));
  EXPECT_EQ(db.Problems().size(), 1u);
}

}  // namespace
