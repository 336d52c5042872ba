#pragma once
// VersionData: the application's version record, a data asset, and its text forms.
//
//   GetVersionCode      — major * 1 000 000 + minor * 1 000 + build (1.2.3 -> 1002003)
//   GetVersionLongName  — "major.minor.build", shown in the menus
//   GetVersionName      — "major.minor", the analytics build
//   GetSourceVersion    — "branch-commit"
//   GetFullDebugVersion — "major.minor.build-cloudBuild-branch-commit", for testers
//
// VersionUtils::GetVersionData loads the record by the asset path "Version". The build writes
// it (cmake/version_record.cmake): the project's version, the checkout's commit and branch;
// RegisterBuiltInRecord hands it to the asset loader, and a "Version.json" in an assets folder
// would take its place. Outside the editor the record is never written back.

#include <cstdint>
#include <string>
#include <string_view>

#include "engine/asset.h"
#include "engine/reflect.h"

namespace Vorn::Toolkit {

class VersionData : public Engine::Asset {
 public:
  int32_t VersionMajor = 0;
  int32_t VersionMinor = 1;
  int32_t VersionBuild = 1;
  int32_t CloudBuildNumber = 0;
  std::string Branch = "local";
  std::string CommitId = "unknown";

  int32_t GetVersionCode() const;
  std::string GetVersionLongName() const;
  std::string GetVersionName() const;
  std::string GetSourceVersion() const;
  std::string GetFullDebugVersion() const;

  static void Reflect(Engine::Fields<VersionData>& f) {
    f.Field("VersionMajor", &VersionData::VersionMajor)
        .Field("VersionMinor", &VersionData::VersionMinor)
        .Field("VersionBuild", &VersionData::VersionBuild)
        .Field("CloudBuildNumber", &VersionData::CloudBuildNumber)
        .Field("Branch", &VersionData::Branch)
        .Field("CommitId", &VersionData::CommitId);
  }
};

class VersionUtils {
 public:
  static constexpr std::string_view VersionDataPath = "Version";

  static VersionData* GetVersionData();
  static void SaveVersionData(const VersionData& data);

  // The record of this build, as the JSON text of a "Version" asset.
  static std::string BuiltInRecordJson();
  static void RegisterBuiltInRecord();
};

}  // namespace Vorn::Toolkit
