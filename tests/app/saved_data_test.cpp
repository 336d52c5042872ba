/*
 * Exercises the saved record from its file on disk up to the inventory operations. A
 * SavedDataController reads the file on the first SavedData() call and hands out a record that
 * tests change in place; SaveData and ResetData write it back, and the resulting text is compared
 * with exact JSON. The later tests build keys, inventories and dictionaries directly, without a
 * controller. The data path, the write fault and the written hook are set through static calls, so
 * a test that sets a fault or a hook must have it cleared before the next one runs.
 */
#include "app/saved_data.h"

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <unordered_set>
#include <vector>

#include <gtest/gtest.h>
#include <sys/stat.h>

#include "app/register_types.h"
#include "engine/engine.h"
#include "engine/files.h"
#include "engine/platform.h"
#include "support/temp_dir.h"
#include "toolkit/saveddata/persitant_data_utils.h"
#include "toolkit/saveddata/serializable_dictionary_fields.h"

namespace {

using Engine::LogLevel;
using Vorn::Toolkit::PersitantDataUtils;

// Compared character for character, so a change to the member order, the spacing or a default
// value of the record shows up here.
const std::string kFirstLaunch =
    R"({"inventory":{"keys":[],"values":[]},"vibrationEnabled":true,"audioEnabled":true})";
// Keys and values are parallel lists matched by position: type 0 (CURRENCY) has 87, type 11
// (LEVEL_IDX) has 3 and type 10 (BEST_SCORE_DEFAULT) has 1520.
const std::string kThreeLevels =
    R"({"inventory":{"keys":[{"type":0,"id":""},{"type":11,"id":""},{"type":10,"id":""}],)"
    R"("values":[87,3,1520]},"vibrationEnabled":true,"audioEnabled":false})";

// Each test plays in its own data directory, as a fresh install would.
class SavedDataTest : public testing::Test {
 protected:
  void SetUp() override { Engine::Platform::SetPersistentDataPath(dir.Path()); }
  // Clears the fault even when an assertion ends a test early; otherwise the saves of later tests
  // would fail too.
  void TearDown() override { Engine::Files::SetWriteFaultForTests(Engine::Files::WriteFault::None); }

  std::string SavePath() const { return dir.File("savedData.json"); }
  // Gives nullopt when the file is absent or unreadable, which keeps "nothing was written"
  // distinct from an empty file.
  std::optional<std::string> SavedText(const std::string& name = "savedData.json") const {
    std::string text;
    if (Engine::Files::ReadAllText(dir.File(name), text) != Engine::Files::ReadStatus::Ok)
      return std::nullopt;
    return text;
  }
  void WriteSaved(const std::string& text) const { std::ofstream(SavePath(), std::ios::binary) << text; }

  // The controller has read nothing yet, so a new scene with a new controller stands for a restart
  // of the game. The scene owns the component and must outlive the returned reference.
  static SavedDataController& NewController(Engine::Scene& scene) {
    return scene.CreateGameObject("SavedData").AddComponent<SavedDataController>();
  }

  TestSupport::TempDir dir;
};

void ExpectFreshRecord(const SavedData& record) {
  EXPECT_EQ(record.inventory.Count(), 0u);
  EXPECT_TRUE(record.vibrationEnabled);
  EXPECT_TRUE(record.audioEnabled);
}

// ---- the file ------------------------------------------------------------------------------

TEST_F(SavedDataTest, FirstLaunchWritesTheFreshRecordOnFirstRead) {
  Engine::LogCapture capture;
  Engine::Scene scene;
  SavedDataController& controller = NewController(scene);
  int updates = 0;
  controller.onStoredPlayerDataUpdated.Add([&] { ++updates; });
  EXPECT_FALSE(SavedText());  // nothing happens before someone asks

  ExpectFreshRecord(controller.SavedData());
  EXPECT_EQ(SavedText(), kFirstLaunch);
  // Writing the fresh record raises the update event once, whereas reading a good file raises
  // none.
  EXPECT_EQ(updates, 1);
  EXPECT_TRUE(capture.Has(LogLevel::Info, "Loading " + SavePath()));
  EXPECT_EQ(capture.CountLevel(LogLevel::Error), 0);
}

TEST_F(SavedDataTest, ProgressAndSettingsSurviveARestart) {
  {
    Engine::Scene scene;
    SavedDataController& controller = NewController(scene);
    SavedDataInventory& inventory = controller.SavedData().inventory;
    inventory.AddReward(SavedDataTUType::CURRENCY, 87);
    // AddReward adds to a count while SetCount replaces it, so three wins of 1 give 3. The order
    // in which the keys are first touched here is also their order in kThreeLevels.
    for (int win = 0; win < 3; ++win) inventory.AddReward(SavedDataTUType::LEVEL_IDX, 1);
    inventory.SetCount(SavedDataTUType::BEST_SCORE_DEFAULT, 1520);
    controller.SavedData().audioEnabled = false;
    controller.SaveData();
  }
  EXPECT_EQ(SavedText(), kThreeLevels);

  // The first scene is gone by now, so the values checked below can only come from the file.
  Engine::Scene next;
  SavedDataController& controller = NewController(next);
  int updates = 0;
  controller.onStoredPlayerDataUpdated.Add([&] { ++updates; });
  const SavedData& record = controller.SavedData();
  EXPECT_EQ(record.inventory.GetCount(SavedDataTUType::CURRENCY), 87);
  EXPECT_EQ(record.inventory.GetCount(SavedDataTUType::LEVEL_IDX), 3);
  EXPECT_EQ(record.inventory.GetCount(SavedDataTUType::BEST_SCORE_DEFAULT), 1520);
  EXPECT_TRUE(record.vibrationEnabled);
  EXPECT_FALSE(record.audioEnabled);
  EXPECT_EQ(updates, 0);  // a good file is only read
  EXPECT_EQ(SavedText(), kThreeLevels);
}

// Each save of the record that reaches the disk tells the platform (the browser build copies
// the folder to its storage then), the read of a good file does not.
TEST_F(SavedDataTest, EverySaveOfTheRecordTellsThePlatformAndAReadDoesNot) {
  int written = 0;
  Engine::Platform::SetPersistentDataWrittenHook([&written] { ++written; });
  {
    Engine::Scene scene;
    SavedDataController& controller = NewController(scene);
    SavedDataInventory& inventory =
        controller.SavedData().inventory;  // a first launch writes its fresh record
    EXPECT_EQ(written, 1);
    const int afterFirstRead = written;
    inventory.AddReward(SavedDataTUType::LEVEL_IDX, 1);
    controller.SaveData();
    // A save without changes still reaches the disk and is reported: 1 for the first launch plus 2
    // saves makes 3.
    controller.SaveData();
    EXPECT_EQ(written, afterFirstRead + 2);
  }
  const int beforeRestart = written;
  Engine::Scene next;
  NewController(next).SavedData();
  EXPECT_EQ(written, beforeRestart);
  // The hook holds a reference to the local counter, so it must be removed before the test returns
  // or a later save would write to a dead variable.
  Engine::Platform::SetPersistentDataWrittenHook(nullptr);
}

TEST_F(SavedDataTest, KeysReadBackEqualTheSharedKeysAndNewKeysGoLast) {
  WriteSaved(kThreeLevels);
  Engine::Scene scene;
  SavedDataController& controller = NewController(scene);
  SavedDataInventory& inventory = controller.SavedData().inventory;

  ASSERT_EQ(inventory.keys.size(), 3u);
  EXPECT_EQ(inventory.keys[0], SavedDataTUType::CURRENCY);
  EXPECT_EQ(inventory.keys[1], SavedDataTUType::LEVEL_IDX);
  EXPECT_EQ(inventory.keys[2], SavedDataTUType::BEST_SCORE_DEFAULT);
  // A key built on the spot finds the count stored under the shared constant, since keys compare
  // by value and not by identity.
  EXPECT_EQ(inventory.GetCount(SavedDataTUType(SavedDataTUCategory::PLAYER_LEVEL, "")), 3);

  // Asking for a key that is not there must leave no entry behind; the text saved below has no
  // "hat".
  EXPECT_EQ(inventory.GetCount(SavedDataTUType(SavedDataTUCategory::SKIN, "hat")), 0);
  // The level goes from 3 to 4 and keeps its middle place, while the new "cape" key is appended at
  // the end.
  inventory.AddReward(SavedDataTUType::LEVEL_IDX, 1);
  inventory.SetCount(SavedDataTUType(SavedDataTUCategory::SKIN, "cape"), 1);
  controller.SaveData();
  EXPECT_EQ(SavedText(),
            R"({"inventory":{"keys":[{"type":0,"id":""},{"type":11,"id":""},{"type":10,"id":""},)"
            R"({"type":1,"id":"cape"}],"values":[87,4,1520,1]},"vibrationEnabled":true,)"
            R"("audioEnabled":false})");
}

TEST_F(SavedDataTest, ReadingMatchesMembersByNameAndKeepsDefaultsForAbsentOnes) {
  struct Case {
    const char* name;
    std::string text;
    int64_t level;
    bool vibration;
    bool audio;
  };
  // An absent member keeps its default, so the first case still has audio on. In the last case the
  // values come before the keys and a key lists its id before its type, yet the 5 still lands on
  // the level key, and the unknown members "extra" and "note" are skipped without an error.
  const Case cases[] = {
      {"no audio member", R"({"inventory":{"keys":[],"values":[]},"vibrationEnabled":false})", 0, false,
       true},
      {"only a flag", R"({"audioEnabled":false})", 0, true, false},
      {"members reordered and unknown ones",
       "{ \"extra\": [1, {\"x\": 2}],\n  \"audioEnabled\": false,\n  \"inventory\": {\"values\": "
       "[5], \"keys\": [{\"id\": \"\", \"type\": 11, \"note\": 1}]} }\n",
       5, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    WriteSaved(c.text);
    Engine::LogCapture capture;
    Engine::Scene scene;
    const SavedData& record = NewController(scene).SavedData();
    EXPECT_EQ(record.inventory.GetCount(SavedDataTUType::LEVEL_IDX), c.level);
    EXPECT_EQ(record.vibrationEnabled, c.vibration);
    EXPECT_EQ(record.audioEnabled, c.audio);
    EXPECT_EQ(capture.CountLevel(LogLevel::Error), 0);
    EXPECT_EQ(SavedText(), c.text);  // read, never rewritten
  }
}

// ---- broken files --------------------------------------------------------------------------

struct BrokenFile {
  const char* name;
  std::string text;
  std::string error;      // the exact error log; "" for none
  std::string errorPart;  // or a part of it, for the JSON parser's own wording
};

class BrokenSavedDataTest : public SavedDataTest, public testing::WithParamInterface<BrokenFile> {};

// Each broken file leads to the same recovery, a fresh record in memory and on disk; the cases
// differ only in what is logged.
TEST_P(BrokenSavedDataTest, IsReportedAndReplacedByTheFreshRecord) {
  const BrokenFile& broken = GetParam();
  WriteSaved(broken.text);
  Engine::LogCapture capture;
  Engine::Scene scene;
  ExpectFreshRecord(NewController(scene).SavedData());
  EXPECT_EQ(SavedText(), kFirstLaunch);

  const std::vector<std::string> errors = capture.Texts(LogLevel::Error);
  // Only the zero-length file sets neither text: it is replaced like the others but without an
  // error.
  if (broken.error.empty() && broken.errorPart.empty()) {
    EXPECT_TRUE(errors.empty());
  } else {
    // Stops the test here on a wrong count, because errors[0] is read next.
    ASSERT_EQ(errors.size(), 1u);
    if (!broken.error.empty()) {
      EXPECT_EQ(errors[0], broken.error);
    }
    // When only the exact text is given, errorPart is empty and find returns 0, so this check
    // passes by itself.
    EXPECT_NE(errors[0].find(broken.errorPart), std::string::npos) << errors[0];
  }
}

// Two of the cases sit on numeric limits. 9223372036854775808 is one more than the largest
// int64_t, so it parses as a number but does not fit a count, while 1e400 is beyond the largest
// double (about 1.8e308) and is already refused by the parser. The last lambda turns the name into
// the test's suffix, so names must be unique and use only letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Files, BrokenSavedDataTest,
    testing::Values(
        BrokenFile{"Empty", "", "", ""},
        BrokenFile{"Malformed", R"({"inventory":{"keys":[)", "", "parse error"},
        BrokenFile{"CountMismatch",
                   R"({"inventory":{"keys":[{"type":0,"id":""},{"type":11,"id":""},)"
                   R"({"type":10,"id":""}],"values":[1,2]}})",
                   "there are 3 keys and 2 values after deserialization. Make sure that both key "
                   "and value types are serializable.",
                   ""},
        BrokenFile{"DuplicateKey",
                   R"({"inventory":{"keys":[{"type":11,"id":""},{"type":11,"id":""}],)"
                   R"("values":[1,2]}})",
                   "An item with the same key has already been added: keys[1] repeats an earlier "
                   "key.",
                   ""},
        BrokenFile{"WrongKind", R"({"audioEnabled":"off"})", "audioEnabled: expected true or false", ""},
        BrokenFile{"CountOutOfRange",
                   R"({"inventory":{"keys":[{"type":0,"id":""}],"values":[9223372036854775808]}})",
                   "inventory.values[0]: expected a smaller integer", ""},
        BrokenFile{"NotAnObject", "[]", "the record: expected an object", ""},
        BrokenFile{"DeeplyNestedArrays",
                   R"({"inventory":{"keys":)" + std::string(200000, '[') + std::string(200000, ']') + "}}",
                   "", "arrays and objects nest more than 128 levels deep"},
        BrokenFile{"DeeplyNestedObjects",
                   [] {
                     // The opening brace here plus 100000 more from the loop need the 100001
                     // closing braces below, so the text is well formed and only its depth is
                     // wrong.
                     std::string text = R"({"inventory":)";
                     for (int i = 0; i < 100000; ++i) text += R"({"keys":)";
                     return text + "[]" + std::string(100001, '}');
                   }(),
                   "", "arrays and objects nest more than 128 levels deep"},
        BrokenFile{"NumberNoDoubleHolds", R"({"inventory":{"keys":[],"values":[1e400]}})", "",
                   "/inventory/values/0: number out of range"}),
    [](const testing::TestParamInfo<BrokenFile>& test) { return std::string(test.param.name); });

TEST_F(SavedDataTest, FileThatCannotBeReadIsLeftAloneWhileTheGamePlaysOnAFreshRecord) {
  // A folder where the file should be: unreadable as a file even for root.
  ASSERT_TRUE(std::filesystem::create_directory(SavePath()));
  Engine::LogCapture capture;
  Engine::Scene scene;
  SavedDataController& controller = NewController(scene);
  int updates = 0;
  controller.onStoredPlayerDataUpdated.Add([&] { ++updates; });

  ExpectFreshRecord(controller.SavedData());
  EXPECT_TRUE(capture.Has(LogLevel::Error, "Cannot read " + SavePath()));
  // Unlike a broken file, one that cannot be read is not replaced: no update event is raised and
  // the folder stays in place.
  EXPECT_EQ(updates, 0);
  EXPECT_TRUE(std::filesystem::is_directory(SavePath()));
}

TEST_F(SavedDataTest, SpecialFilesAreLeftAloneWhileTheGamePlaysOnAFreshRecord) {
  // A FIFO would block the start for ever; a link to an endless device would be read until
  // memory runs out; a file of megabytes is no record of ours.
  const auto makeFifo = [this] { ASSERT_EQ(::mkfifo(SavePath().c_str(), 0600), 0); };
  const auto makeEndless = [this] { std::filesystem::create_symlink("/dev/zero", SavePath()); };
  // The padding of 2 MiB (2 << 20 bytes) is whitespace, which JSON allows after a value, so the
  // size alone is the reason to refuse this otherwise good record.
  const auto makeHuge = [this] { WriteSaved(kThreeLevels + std::string(2 << 20, ' ')); };
  // The three lambdas have different types; wrapping them in std::function lets one list hold
  // them.
  for (const auto& make : {std::function<void()>(makeFifo), std::function<void()>(makeEndless),
                           std::function<void()>(makeHuge)}) {
    // Clears the previous round's file. For a link this removes the link itself and not its
    // target, and in the first round there is nothing to remove.
    std::filesystem::remove(SavePath());
    make();
    // symlink_status describes the link itself, where status would follow it to the device.
    // Comparing the type before and after shows that no regular file took the place of the FIFO or
    // the link.
    const auto before = std::filesystem::symlink_status(SavePath()).type();
    Engine::LogCapture capture;
    Engine::Scene scene;
    ExpectFreshRecord(NewController(scene).SavedData());
    EXPECT_EQ(capture.CountLevel(LogLevel::Error), 1);
    EXPECT_EQ(std::filesystem::symlink_status(SavePath()).type(), before);
  }
}

TEST_F(SavedDataTest, InventoryListsPastTheBoundKeepTheirFirstEntries) {
  std::string keys = R"({"type":11,"id":""})", values = "7";
  // Every added key has its own id, so no duplicate is reported. With the level key at index 0 the
  // lists hold 20000 entries, and that first key lies within the 10000 that are kept.
  for (int i = 1; i < 20000; ++i) {
    keys += R"(,{"type":1,"id":")" + std::to_string(i) + R"("})";
    values += ",1";
  }
  WriteSaved(R"({"inventory":{"keys":[)" + keys + R"(],"values":[)" + values + "]}}");
  Engine::LogCapture capture;
  Engine::Scene scene;
  const SavedData& record = NewController(scene).SavedData();
  EXPECT_EQ(record.inventory.Count(), Vorn::Toolkit::kMaxRecordListLength);
  EXPECT_EQ(record.inventory.GetCount(SavedDataTUType::LEVEL_IDX), 7);
  EXPECT_TRUE(
      capture.Has(LogLevel::Warning, "inventory.keys has 20000 entries; only the first 10000 are kept"));
  // Overlong lists bring a warning and a shortened record, not the error and fresh record that a
  // broken file gets.
  EXPECT_EQ(capture.CountLevel(LogLevel::Error), 0);
}

TEST_F(SavedDataTest, UnreadableFileKeepsItsBytesUntilTheNextRealSave) {
  WriteSaved(kThreeLevels);
  std::filesystem::permissions(SavePath(), std::filesystem::perms::none);
  // Root reads files whatever their mode, so the situation cannot be set up there and the test is
  // skipped.
  if (SavedText()) GTEST_SKIP() << "permissions do not stop reads here (running as root)";

  Engine::Scene scene;
  SavedDataController& controller = NewController(scene);
  ExpectFreshRecord(controller.SavedData());
  // Gives back read permission only, so that the test can look at the bytes. The save below still
  // succeeds because it renames a new file over this one, which needs write access to the folder
  // and not to the old file.
  std::filesystem::permissions(SavePath(), std::filesystem::perms::owner_read);
  EXPECT_EQ(SavedText(), kThreeLevels);

  controller.SavedData().inventory.SetCount(SavedDataTUType::LEVEL_IDX, 1);
  // An explicit save does replace the old bytes, with the fresh record plus the level set above.
  controller.SaveData();
  EXPECT_EQ(SavedText(),
            R"({"inventory":{"keys":[{"type":11,"id":""}],"values":[1]},"vibrationEnabled":true,)"
            R"("audioEnabled":true})");
}

TEST_F(SavedDataTest, WriteInterruptedBeforeTheRenameKeepsThePreviousRecord) {
  WriteSaved(kThreeLevels);
  Engine::LogCapture capture;
  Engine::Scene scene;
  SavedDataController& controller = NewController(scene);
  controller.SavedData().inventory.AddReward(SavedDataTUType::LEVEL_IDX, 1);

  // Set after the record has been read, so the fault strikes the coming save and not the load.
  Engine::Files::SetWriteFaultForTests(Engine::Files::WriteFault::BeforeRename);
  controller.SaveData();
  EXPECT_TRUE(
      capture.Has(LogLevel::Error, "Cannot save " + SavePath() + ": simulated failure before the rename"));
  EXPECT_EQ(SavedText(), kThreeLevels);
  // The failed save does not roll back memory: the level stays at 3 + 1 = 4, and the next
  // successful save writes it.
  EXPECT_EQ(controller.SavedData().inventory.GetCount(SavedDataTUType::LEVEL_IDX), 4);

  Engine::Files::SetWriteFaultForTests(Engine::Files::WriteFault::None);
  controller.SaveData();
  EXPECT_NE(SavedText()->find(R"("values":[87,4,1520])"), std::string::npos);
}

// ---- saving ------------------------------------------------------------------------------

TEST_F(SavedDataTest, ListenerChangesMadeBeforeTheWriteAreSaved) {
  Engine::Scene scene;
  SavedDataController& controller = NewController(scene);
  // The first read of a first launch saves and raises the event itself, so it is done before the
  // listener is added. The listener then finds a loaded record when it calls SavedData() in the
  // middle of a save.
  controller.SavedData();
  // The event has to come before the record is turned into text; raised afterwards, this change
  // would miss the file.
  controller.onStoredPlayerDataUpdated.Add([&] { controller.SavedData().vibrationEnabled = false; });
  controller.SaveData();
  EXPECT_NE(SavedText()->find(R"("vibrationEnabled":false)"), std::string::npos);
}

TEST_F(SavedDataTest, FailingListenerIsLoggedAndTheRecordStillWritten) {
  Engine::Scene scene;
  SavedDataController& controller = NewController(scene);
  controller.SavedData().audioEnabled = false;
  // The exception must stop inside SaveData: it is logged, does not reach the caller and does not
  // prevent the write that follows.
  controller.onStoredPlayerDataUpdated.Add([] { throw std::runtime_error("widget gone"); });
  Engine::LogCapture capture;
  controller.SaveData();
  EXPECT_TRUE(capture.Has(LogLevel::Error, "widget gone"));
  EXPECT_NE(SavedText()->find(R"("audioEnabled":false)"), std::string::npos);
}

TEST_F(SavedDataTest, ResetWritesTheFirstLaunchRecord) {
  WriteSaved(kThreeLevels);
  Engine::Scene scene;
  SavedDataController& controller = NewController(scene);
  EXPECT_EQ(controller.SavedData().inventory.GetCount(SavedDataTUType::CURRENCY), 87);
  // Resetting writes the file at once, with no SaveData call needed.
  controller.ResetData();
  ExpectFreshRecord(controller.SavedData());
  EXPECT_EQ(SavedText(), kFirstLaunch);
}

TEST_F(SavedDataTest, DataPathThatLeavesTheDataDirectoryIsRefused) {
  TestSupport::TempDir elsewhere;
  // An absolute path, a direct climb, a climb hidden behind a subfolder, an empty path and a
  // folder without a file name are all refused.
  const std::string paths[] = {elsewhere.File("escape.json"), "../escape.json", "saves/../../escape.json", "",
                               "saves/"};
  for (const std::string& path : paths) {
    SCOPED_TRACE(path);
    // Removes the file left by the previous round, so the fresh record checked below was written
    // in this one.
    std::filesystem::remove(SavePath());
    Engine::LogCapture capture;
    Engine::Scene scene;
    SavedDataController& controller = NewController(scene);
    // Must be set before the first SavedData() call, since that is when the path is checked and
    // the file read.
    controller.dataPath = path;
    controller.SavedData();
    // The single call both loads and writes, yet the refusal is logged exactly once.
    EXPECT_EQ(capture.Count(LogLevel::Error, "The saved data path \"" + path +
                                                 "\" is not a file inside the data directory; using "
                                                 "\"savedData.json\""),
              1);
    EXPECT_EQ(SavedText(), kFirstLaunch);
    EXPECT_FALSE(std::filesystem::exists(elsewhere.File("escape.json")));
    EXPECT_FALSE(std::filesystem::exists(std::filesystem::path(dir.Path()).parent_path() / "escape.json"));
  }
}

TEST_F(SavedDataTest, DataPathIsADesignerSettingAndMayNameASubfolder) {
  // Called twice to check that repeating the registration leaves the type usable.
  RegisterAppTypes();
  RegisterAppTypes();
  const Engine::ComponentType* type = Engine::TypeRegistry::FindComponent("SavedDataController");
  ASSERT_NE(type, nullptr);

  Engine::Scene scene;
  Engine::Component* component = scene.CreateGameObject("SavedData").AddComponent(*type);
  ASSERT_NE(component, nullptr);
  std::vector<Engine::AssetProblem> problems;
  Engine::ReadContext ctx(nullptr, "scene.json", &problems);
  // Fills dataPath through the registered field description instead of assigning the member, which
  // shows that the path can be set from scene data. Problems are collected in the vector, so an
  // unknown field or a wrong kind would show there.
  type->fields->Read(type->exact(component), Engine::Json{{"dataPath", "slots/two.json"}}, ctx);
  EXPECT_TRUE(problems.empty());

  auto* controller = dynamic_cast<SavedDataController*>(component);
  ASSERT_NE(controller, nullptr);
  controller->SavedData();
  // Nothing in the test creates the "slots" folder; the save has to do it.
  EXPECT_EQ(SavedText("slots/two.json"), kFirstLaunch);
  EXPECT_FALSE(SavedText());
}

TEST(PersitantDataUtilsTest, RemoveDataDeletesOnlyAnExistingFile) {
  TestSupport::TempDir dir;
  Engine::Platform::SetPersistentDataPath(dir.Path());
  EXPECT_EQ(PersitantDataUtils::GetFullPersitantPath("a.json"), dir.Path() + "/a.json");
  SavedData record;
  PersitantDataUtils::SaveData("a.json", record);
  ASSERT_TRUE(std::filesystem::exists(dir.File("a.json")));
  Engine::LogCapture capture;
  PersitantDataUtils::RemoveData("a.json");
  // The file is already gone the second time, and removing it again must pass without an error.
  PersitantDataUtils::RemoveData("a.json");
  EXPECT_FALSE(std::filesystem::exists(dir.File("a.json")));
  EXPECT_EQ(capture.CountLevel(LogLevel::Error), 0);
  std::optional<SavedData> loaded;
  // A missing file makes the load return false and leaves the optional empty, so callers can tell
  // it from a loaded record.
  EXPECT_FALSE(PersitantDataUtils::LoadData("a.json", loaded));
  EXPECT_FALSE(loaded);
}

// ---- keys ----------------------------------------------------------------------------------

TEST(SavedDataTUTypeTest, HashFollowsTheFormulaInWrapping32BitArithmetic) {
  // For category 11 and an empty id, 11 × 2773833001 wraps to 447391939; adding 2166136261 for the
  // empty text and 1606989095 gives 4220517295. The category -1 checks that a negative value wraps
  // as well instead of being treated as a special case.
  struct Case {
    int32_t category;
    const char* id;
    uint32_t hash;
  };
  // Worked out by hand from category × 2773833001 + FNV-1a(id) + 1606989095 (mod 2^32).
  const Case cases[] = {{0, "", 3773125356u},
                        {11, "", 4220517295u},
                        {10, "", 1446684294u},
                        {1, "gold", 4052017635u},
                        {-1, "a", 2659158314u}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.category);
    const SavedDataTUType key(static_cast<SavedDataTUCategory>(c.category), c.id);
    EXPECT_EQ(key.GetHashCode(), c.hash);
    // The standard hash must agree with GetHashCode, or containers using one or the other would
    // disagree about the same key.
    EXPECT_EQ(std::hash<Vorn::Toolkit::Inventory::TUTypeStrId<SavedDataTUCategory>>{}(key), c.hash);
  }
  // With no characters to mix in, FNV-1a returns its starting value; "a" checks a single xor and
  // multiply step.
  EXPECT_EQ(SavedDataTUType::TextHash(""), 2166136261u);
  EXPECT_EQ(SavedDataTUType::TextHash("a"), 0xe40c292cu);
}

TEST(SavedDataTUTypeTest, KeysAreEqualByCategoryAndExactId) {
  using C = SavedDataTUCategory;
  struct Case {
    SavedDataTUType a;
    SavedDataTUType b;
    bool equal;
  };
  // Both parts must match, and ids are case sensitive: "hat" differs from "Hat", and the same id
  // under another category is another key.
  const Case cases[] = {
      {SavedDataTUType::LEVEL_IDX, SavedDataTUType(C::PLAYER_LEVEL, ""), true},
      {SavedDataTUType(C::SKIN, "hat"), SavedDataTUType(C::SKIN, "hat"), true},
      {SavedDataTUType(C::SKIN, "hat"), SavedDataTUType(C::SKIN, "Hat"), false},
      {SavedDataTUType(C::SKIN, "hat"), SavedDataTUType(C::CURRENCY, "hat"), false},
      {SavedDataTUType::CURRENCY, SavedDataTUType::BEST_SCORE_DEFAULT, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.a == c.b, c.equal) << c.a.id << " / " << c.b.id;
    EXPECT_EQ(c.a.Equals(c.b), c.equal);
    if (c.equal) {
      // Equal keys need equal hashes, or a hash table would miss them. Nothing is asserted for
      // unequal keys, which are allowed to collide.
      EXPECT_EQ(c.a.GetHashCode(), c.b.GetHashCode());
    }
  }
  std::unordered_set<SavedDataTUType, Vorn::Toolkit::Inventory::TUTypeStrIdHash> set = {
      SavedDataTUType::CURRENCY};
  EXPECT_TRUE(set.contains(SavedDataTUType(C::CURRENCY, "")));
}

// ---- inventory -----------------------------------------------------------------------------

TEST(InventoryTest, CountsOfAbsentKeysAreZeroAndInsertNothing) {
  SavedDataInventory inventory;
  EXPECT_EQ(inventory.GetCount(SavedDataTUType::CURRENCY), 0);
  // A lookup that inserted a zero would make merely asking for a count add an entry to the saved
  // file.
  EXPECT_EQ(inventory.Count(), 0u);
}

TEST(InventoryTest, NewKeysAreWrittenInTheOrderTheyWereFirstCounted) {
  SavedDataInventory inventory;
  inventory.SetCount(SavedDataTUType::BEST_SCORE_DEFAULT, 40);
  inventory.AddReward(SavedDataTUType::CURRENCY, 5);
  // Adds 2 to the 40 already there, giving 42, without moving the key from its first place. The
  // next line replaces the 5 with 9, also in place.
  inventory.AddReward(SavedDataTUType::BEST_SCORE_DEFAULT, 2);
  inventory.SetCount(SavedDataTUType::CURRENCY, 9);
  // The keys and values lists are filled from the map at this point, so they are only worth
  // reading after the call.
  inventory.OnBeforeSerialize();
  EXPECT_EQ(inventory.keys,
            (std::vector<SavedDataTUType>{SavedDataTUType::BEST_SCORE_DEFAULT, SavedDataTUType::CURRENCY}));
  EXPECT_EQ(inventory.values, (std::vector<int64_t>{42, 9}));
}

TEST(InventoryTest, RewardListsApplyInOrderAndWidenTheirCountsWithTheSign) {
  SavedDataTUList rewards;
  // The last reward adds the smallest 32-bit integer: 10 + (-2147483648) = -2147483638. Widening
  // it without its sign would add 2147483648 instead. The result also shows that rewards may take
  // a count below zero.
  rewards.content = {SavedDataTU(SavedDataTUCategory::PLAYER_LEVEL, "", 2),
                     SavedDataTU(SavedDataTUType::CURRENCY, 10),
                     SavedDataTU(SavedDataTUType::CURRENCY, INT32_MIN)};
  SavedDataInventory inventory;
  inventory.AddRewards(rewards);
  EXPECT_EQ(inventory.GetCount(SavedDataTUType::LEVEL_IDX), 2);
  EXPECT_EQ(inventory.GetCount(SavedDataTUType::CURRENCY), 10 + int64_t{INT32_MIN});
  // The first reward in the list created the first entry, so the list was applied from front to
  // back.
  EXPECT_EQ(inventory.begin()->first, SavedDataTUType::LEVEL_IDX);
  inventory.AddReward(SavedDataTU(SavedDataTUType::LEVEL_IDX, 1));
  EXPECT_EQ(inventory.GetCount(SavedDataTUType::LEVEL_IDX), 3);
}

TEST(InventoryTest, CostsAreCoveredAndPaidOnlyFromWhatIsOwned) {
  struct Case {
    const char* name;
    std::optional<int64_t> owned;  // nullopt: the key is absent
    int64_t cost;
    bool has;
    std::optional<int64_t> after;
  };
  // A free cost is covered even when the key is absent, and paying it does not create the key.
  // Paying exactly what is owned leaves the key with 0 and does not remove it. The last case
  // leaves 2^40 - 2^33 = 1090921693184; cut to 32 bits, both numbers would be 0.
  const Case cases[] = {
      {"free, absent", std::nullopt, 0, true, std::nullopt},
      {"free, owned", 10, 0, true, 10},
      {"absent", std::nullopt, 5, false, std::nullopt},
      {"exactly enough", 10, 10, true, 0},
      {"one short", 10, 11, false, 10},
      {"nothing left", 0, 1, false, 0},
      {"above 32 bits", int64_t{1} << 40, int64_t{1} << 33, true, (int64_t{1} << 40) - (int64_t{1} << 33)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SavedDataInventory inventory;
    if (c.owned) inventory.SetCount(SavedDataTUType::CURRENCY, *c.owned);
    const Vorn::Toolkit::Inventory::TransactionUnit<SavedDataTUType> cost(SavedDataTUType::CURRENCY, c.cost);
    EXPECT_EQ(inventory.HasCost(cost), c.has);
    // Paying succeeds exactly when HasCost said so, and a refused payment takes nothing: with 10
    // owned, a cost of 11 leaves 10.
    EXPECT_EQ(inventory.PayCost(cost), c.has);
    EXPECT_EQ(inventory.ContainsKey(SavedDataTUType::CURRENCY), c.after.has_value());
    if (c.after) {
      EXPECT_EQ(inventory.GetCount(SavedDataTUType::CURRENCY), *c.after);
    }
  }
}

// ---- the dictionary in designer data -------------------------------------------------------

struct Table {
  // The member shares its name with one of the dictionary's own lists, which is why the JSON below
  // has "keys" inside "keys".
  Vorn::Toolkit::SerializableDictionary<std::string, std::string> keys;
  // Ties the JSON member to the field; TypeInfoOf<Table> reads the table through this description.
  static void Reflect(Engine::Fields<Table>& f) { f.Field("keys", &Table::keys); }
};

TEST(SerializableDictionaryTest, AssetListsFillTheMapInFileOrderOrReportTheMismatch) {
  std::vector<Engine::AssetProblem> problems;
  Engine::ReadContext ctx(nullptr, "locale.json", &problems);
  Table table;
  Engine::TypeInfoOf<Table>().Read(
      &table, Engine::Json::parse(R"({"keys":{"keys":["b","a"],"values":["B","A"]}})"), ctx);
  EXPECT_TRUE(problems.empty());
  ASSERT_EQ(table.keys.Count(), 2u);
  // "b" comes first because the map keeps the order of the file and does not sort its keys.
  EXPECT_EQ(table.keys.begin()->first, "b");
  EXPECT_EQ(*table.keys.Find("a"), "A");

  Table broken;
  Engine::TypeInfoOf<Table>().Read(
      &broken, Engine::Json::parse(R"({"keys":{"keys":["a","b","c"],"values":["A"]}})"), ctx);
  // The vector was still empty after the good table, so this one problem belongs to the broken
  // one. Its path, /keys, names the dictionary member and not the list inside it.
  ASSERT_EQ(problems.size(), 1u);
  EXPECT_EQ(problems[0].ToString(),
            "locale.json: /keys: there are 3 keys and 1 values after deserialization. Make sure "
            "that both key and value types are serializable.");
  // A mismatch drops the whole dictionary: not even the pair "a" and "A", which has both halves,
  // is kept.
  EXPECT_EQ(broken.keys.Count(), 0u);
}

}  // namespace
