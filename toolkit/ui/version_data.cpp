/*
 * Turns the version record's numbers and source labels into text and a single comparable code, and
 * supplies the build's own record to the asset loader. RegisterBuiltInRecord stores the JSON under
 * the same path that GetVersionData loads.
 */
#include "toolkit/ui/version_data.h"

#include <fmt/format.h>

#include "engine/assets.h"
#include "engine/log.h"
#include "tiltcrush_version.h"

namespace Vorn::Toolkit {

// Minor and build get three decimal digits each, so both must stay within 0 to 999 for codes to be
// unique and ordered: 1.0.1000 would give 1001000, the same as 1.1.0.
int32_t VersionData::GetVersionCode() const {
  return VersionMajor * 1000000 + VersionMinor * 1000 + VersionBuild;
}

std::string VersionData::GetVersionLongName() const {
  return fmt::format("{}.{}.{}", VersionMajor, VersionMinor, VersionBuild);
}

std::string VersionData::GetVersionName() const {
  return fmt::format("{}.{}", VersionMajor, VersionMinor);
}

std::string VersionData::GetSourceVersion() const {
  return fmt::format("{}-{}", Branch, CommitId);
}

std::string VersionData::GetFullDebugVersion() const {
  return fmt::format("{}.{}.{}-{}-{}-{}", VersionMajor, VersionMinor, VersionBuild, CloudBuildNumber, Branch,
                     CommitId);
}

VersionData* VersionUtils::GetVersionData() {
  return Engine::Resources::Load<VersionData>(VersionDataPath);
}

void VersionUtils::SaveVersionData(const VersionData&) {
  Engine::Log::Error("SaveVersionData should be called only in editor (nothing done outside editor)");
}

std::string VersionUtils::BuiltInRecordJson() {
  // The keys must match the names VersionData::Reflect registers. CloudBuildNumber is not part of
  // this record.
  const Engine::Json record = {{"type", "VersionData"},
                               {"fields",
                                {{"VersionMajor", TILTCRUSH_VERSION_MAJOR},
                                 {"VersionMinor", TILTCRUSH_VERSION_MINOR},
                                 {"VersionBuild", TILTCRUSH_VERSION_BUILD},
                                 {"Branch", TILTCRUSH_GIT_BRANCH},
                                 {"CommitId", TILTCRUSH_GIT_COMMIT}}}};
  return record.dump();
}

void VersionUtils::RegisterBuiltInRecord() {
  Engine::AssetDatabase::AddBuiltIn(std::string(VersionDataPath), BuiltInRecordJson());
}

}  // namespace Vorn::Toolkit
