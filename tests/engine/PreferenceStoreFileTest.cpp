/*
 * Runs PreferenceStore against real files: values and deletions must survive a reopen, a failed
 * save must leave the last committed state, and a damaged file must be set aside unchanged while
 * its readable keys come back. The usual path is to write through one store, let it go out of
 * scope so that pending changes are saved and the file is released, then open the same path again
 * and read. Between stores, helpers edit the closed file directly, as bytes or through SQLite. A
 * LogCapture is created before the call it watches, because the reports are part of what is
 * checked.
 */
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <unistd.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "engine/log/LogCapture.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/prefs/PreferenceStoreError.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

// Appended rather than "text" + std::to_string(n): GCC 12 at -O3 warns falsely on the latter.
std::string Numbered(const char* prefix, int64_t n) {
    std::string text = prefix;
    text += std::to_string(n);
    return text;
}

class PreferenceStoreFileTest : public ::testing::Test {
  protected:
    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        // The process id keeps test processes running side by side apart, and the test name
        // separates tests within one process. TearDown removes the whole process-id level.
        dir_ =
            fs::path(::testing::TempDir()) / Numbered("houndtown-prefs-", getpid()) / info->name();
        fs::remove_all(dir_);
        // The "data" directory is not created here, so tests that open straight away also rely on
        // OpenFile to make it.
        file_ = dir_ / "data" / "prefs.db";
    }
    void TearDown() override { fs::remove_all(dir_.parent_path()); }

    // The caller owns the store, and the file stays held until that store is destroyed. A bare
    // Open()->SetInt(...) therefore opens, changes, saves and closes within one statement.
    std::unique_ptr<PreferenceStore> Open() { return PreferenceStore::OpenFile(file_); }

    static std::string ReadBytes(const fs::path& file) {
        std::ifstream in(file, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }

    fs::path dir_;
    fs::path file_;
};

TEST_F(PreferenceStoreFileTest, ValuesSurviveReopenExactly) {
    const std::vector<float> floats = {0.1f,
                                       -0.0f,
                                       1.0f / 3.0f,
                                       std::numeric_limits<float>::denorm_min(),
                                       std::numeric_limits<float>::max(),
                                       -std::numeric_limits<float>::min(),
                                       std::numeric_limits<float>::infinity(),
                                       -std::numeric_limits<float>::infinity()};
    const std::vector<std::string> strings = {"", "plain", "Grüße, 犬 🐕", std::string(100000, 'x'),
                                              "quote ' and \" and ; DROP TABLE preferences;"};
    const std::vector<std::string> keys = {"Enter Name...", "with space", "a.b.c", "🐕", ""};
    {
        auto store = Open();
        for (size_t i = 0; i < floats.size(); ++i) store->SetFloat(Numbered("f", i), floats[i]);
        for (size_t i = 0; i < strings.size(); ++i) store->SetString(Numbered("s", i), strings[i]);
        for (size_t i = 0; i < keys.size(); ++i) store->SetInt(keys[i], static_cast<int>(i));
        store->SetInt("min", std::numeric_limits<int>::min());
        store->SetInt("max", std::numeric_limits<int>::max());
        // NaN is unequal even to itself, so it is kept out of the list and checked with isnan.
        store->SetFloat("nan", std::numeric_limits<float>::quiet_NaN());
        ASSERT_TRUE(store->Save());
    }
    auto store = Open();
    for (size_t i = 0; i < floats.size(); ++i) {
        SCOPED_TRACE(floats[i]);
        // Bits are compared because -0.0f == 0.0f would hide a lost sign. The default of 42 is not
        // in the list, so a missing key cannot pass.
        EXPECT_EQ(std::bit_cast<uint32_t>(store->GetFloat(Numbered("f", i), 42.0f)),
                  std::bit_cast<uint32_t>(floats[i]));
    }
    for (size_t i = 0; i < strings.size(); ++i)
        EXPECT_EQ(store->GetString(Numbered("s", i), "missing"), strings[i]);
    for (size_t i = 0; i < keys.size(); ++i)
        EXPECT_EQ(store->GetInt(keys[i], -1), static_cast<int>(i)) << "key '" << keys[i] << "'";
    EXPECT_EQ(store->GetInt("min"), std::numeric_limits<int>::min());
    EXPECT_EQ(store->GetInt("max"), std::numeric_limits<int>::max());
    EXPECT_TRUE(std::isnan(store->GetFloat("nan")));
    EXPECT_FALSE(store->HasUnsavedChanges());
}

TEST_F(PreferenceStoreFileTest, DestructorSavesWhatIsPending) {
    // The temporary store dies at the end of the statement, and its destructor is the only thing
    // that saves.
    Open()->SetString("player", "Rex");
    EXPECT_EQ(Open()->GetString("player"), "Rex");
}

TEST_F(PreferenceStoreFileTest, DeletedKeysStayDeletedAfterReopen) {
    {
        auto store = Open();
        store->SetInt("a", 1);
        store->SetInt("b", 2);
        ASSERT_TRUE(store->Save());
        // "a" is already on disk by now, so the second save has to remove a stored row and not
        // just forget a pending change.
        store->DeleteKey("a");
        ASSERT_TRUE(store->Save());
    }
    auto store = Open();
    EXPECT_FALSE(store->HasKey("a"));
    EXPECT_EQ(store->GetInt("b"), 2);
}

TEST_F(PreferenceStoreFileTest, DeleteAllErasesEveryRowIncludingOnesNotWrittenThisRun) {
    Open()->SetInt("from.package", 5);
    {
        auto store = Open();
        store->SetInt("from.game", 6);
        // DeleteAll has to cover both the row left by the earlier store and the unsaved one set
        // just above, but not the key set after it.
        store->DeleteAll();
        store->SetInt("after.erase", 7);
        ASSERT_TRUE(store->Save());
    }
    auto store = Open();
    EXPECT_FALSE(store->HasKey("from.package"));
    EXPECT_FALSE(store->HasKey("from.game"));
    EXPECT_EQ(store->GetInt("after.erase"), 7);
}

TEST_F(PreferenceStoreFileTest, SecondOpenOfTheSameFileFailsAndTheFirstKeepsWorking) {
    auto first = Open();
    try {
        // The lock also holds within one process: the second open throws although the same process
        // has the file.
        Open();
        FAIL() << "a second open succeeded";
    } catch (const PreferenceStoreError& error) {
        const std::string message = error.what();
        EXPECT_NE(message.find(file_.string()), std::string::npos) << message;
        EXPECT_NE(message.find("in use by another process"), std::string::npos) << message;
    }
    first->SetInt("still", 1);
    EXPECT_TRUE(first->Save());
    // The file must be released first, or the Open() below would throw as the second one did.
    first.reset();
    EXPECT_EQ(Open()->GetInt("still"), 1);
}

TEST_F(PreferenceStoreFileTest, UncreatableDirectoryThrowsNamingThePath) {
    fs::create_directories(dir_);
    // A regular file stands where a directory is needed, so the parent of prefs.db cannot be
    // created.
    std::ofstream(dir_ / "plain-file") << "x";
    file_ = dir_ / "plain-file" / "prefs.db";
    try {
        Open();
        FAIL() << "opened a store below a regular file";
    } catch (const PreferenceStoreError& error) {
        EXPECT_NE(std::string(error.what()).find(file_.string()), std::string::npos)
            << error.what();
    }
}

TEST_F(PreferenceStoreFileTest, FailedSaveKeepsChangesAndALaterSaveMakesThemDurable) {
    {
        auto store = Open();
        // The hook supplies the SQLite result code for the commit. The text SQLite gives for
        // SQLITE_FULL contains "full", which the log check looks for.
        store->SetCommitFailureForTesting([] { return SQLITE_FULL; });
        store->SetInt("coins", 250);
        LogCapture log;
        EXPECT_FALSE(store->Save());
        EXPECT_TRUE(log.Contains(LogLevel::Error, file_.string()));
        EXPECT_TRUE(log.Contains(LogLevel::Error, "full"));
        EXPECT_EQ(store->GetInt("coins"), 250);
        EXPECT_TRUE(store->HasUnsavedChanges());

        // An empty function removes the simulated failure, and the retry needs no new SetInt
        // because the change is still pending.
        store->SetCommitFailureForTesting({});
        EXPECT_TRUE(store->Save());
    }
    EXPECT_EQ(Open()->GetInt("coins"), 250);
}

TEST_F(PreferenceStoreFileTest, FailedSaveWritesNothingOfItsTransaction) {
    {
        LogCapture log;
        auto store = Open();
        store->SetInt("a", 1);
        ASSERT_TRUE(store->Save());
        // The pending batch mixes an overwrite, a new key, an erase and a key set after it. If any
        // part leaked to disk, "a" would be 2 or gone, or "b" or "c" would exist.
        store->SetInt("a", 2);
        store->SetInt("b", 3);
        store->DeleteAll();
        store->SetInt("c", 4);
        store->SetCommitFailureForTesting([] { return SQLITE_IOERR; });
        store.reset();  // its final save fails too
        EXPECT_TRUE(log.Contains(LogLevel::Error, "disk I/O error"));
    }
    auto store = Open();
    EXPECT_EQ(store->GetInt("a"), 1);
    EXPECT_FALSE(store->HasKey("b"));
    EXPECT_FALSE(store->HasKey("c"));
}

// One way to spoil a store file. apply receives a path whose directory exists but where no file is
// present yet.
struct Damage {
    const char* name;
    std::function<void(const fs::path&)> apply;
};

void WriteBytes(const fs::path& file, const std::string& bytes) {
    // The temporary stream closes at the end of the statement, so the bytes are in the file before
    // the caller goes on.
    std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
}

void WriteManyKeys(const fs::path& file) {
    auto store = PreferenceStore::OpenFile(file);
    // There is no Save call: the destructor writes the rows and releases the file, so callers may
    // edit it on return. The values alone take 50,000 bytes, which is more than twelve 4096-byte
    // pages.
    for (int i = 0; i < 500; ++i) store->SetString(Numbered("key", i), std::string(100, 'v'));
}

void ExecOnFile(const fs::path& file, const char* sql) {
    sqlite3* db = nullptr;
    // A failed ASSERT returns from this helper only; the calling test carries on.
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    EXPECT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
    sqlite3_close(db);
}

const std::vector<Damage>& Damages() {
    static const std::vector<Damage> damages = {
        {"garbage", [](const fs::path& f) { WriteBytes(f, std::string(3000, '\x5a')); }},
        {"text", [](const fs::path& f) { WriteBytes(f, "player=Rex\ncoins=250\n"); }},
        {"truncated header",
         [](const fs::path& f) {
             WriteManyKeys(f);
             // An SQLite header is 100 bytes long, so the cut at 60 falls inside it.
             fs::resize_file(f, 60);
         }},
        {"half written",
         [](const fs::path& f) {
             WriteManyKeys(f);
             fs::resize_file(f, fs::file_size(f) / 2);
         }},
        {"other schema",
         [](const fs::path& f) { ExecOnFile(f, "CREATE TABLE scores (name TEXT, points INT)"); }},
    };
    return damages;
}

TEST_F(PreferenceStoreFileTest, DamagedFileIsSetAsideReportedAndTheStoreStartsFresh) {
    for (const Damage& damage : Damages()) {
        SCOPED_TRACE(damage.name);
        // Clearing the directory also removes the file set aside in the previous round, so the
        // expected name is .damaged-1 each time.
        fs::remove_all(dir_);
        fs::create_directories(file_.parent_path());
        damage.apply(file_);
        // Taken before the store opens, as the reference for the copy set aside.
        const std::string damagedBytes = ReadBytes(file_);
        const fs::path aside = file_.string() + ".damaged-1";
        {
            LogCapture log;
            auto store = Open();
            EXPECT_TRUE(log.Contains(LogLevel::Error, file_.string()));
            EXPECT_TRUE(log.Contains(LogLevel::Error, aside.string()));
            EXPECT_EQ(ReadBytes(aside), damagedBytes) << "the damaged file must be kept as found";
            // This fragment fits both "recovered 12 of the keys" and "recovered none of the keys",
            // since how much comes back depends on the damage.
            EXPECT_TRUE(log.Contains(LogLevel::Warning, "of the keys from " + aside.string()));
            store->SetInt("fresh", 1);
        }
        EXPECT_EQ(Open()->GetInt("fresh"), 1);
    }
}

// Overwrites one page of the file; pages are numbered from 1 as SQLite counts them.
void OverwritePage(const fs::path& file, int page) {
    // Opening for both in and out keeps the rest of the file; out alone would truncate it.
    std::fstream out(file, std::ios::binary | std::ios::in | std::ios::out);
    // Page 1 starts at offset 0 and page 3 at 8192.
    out.seekp(static_cast<std::streamoff>(page - 1) * 4096);
    out << std::string(4096, '\xa7');
}

int PageCount(const fs::path& file) {
    return static_cast<int>(fs::file_size(file) / 4096);
}

// A row of WriteManyKeys on disk: the key, the type byte 2, then the value's text.
bool RowIsIn(const std::string& bytes, int key) {
    // The type byte directly after the number keeps key1 from matching the row of key12.
    return bytes.find(Numbered("key", key) + "\x02v") != std::string::npos;
}

TEST_F(PreferenceStoreFileTest, KeysOnTheGoodPagesOfADamagedFileComeBackAndAreSavedAtOnce) {
    // The numbers are sixths of the page count. With 12 pages, 2 picks page 4, while 3 and 6 pick
    // pages 6 and 12. Page 1, which holds the SQLite header, is never hit.
    const std::vector<std::pair<const char*, std::vector<int>>> cases = {
        {"one page in the middle", {2}},
        {"two pages apart", {3, 6}},
    };
    for (const auto& [name, sixths] : cases) {
        SCOPED_TRACE(name);
        fs::remove_all(dir_);
        fs::create_directories(file_.parent_path());
        WriteManyKeys(file_);
        ASSERT_GE(PageCount(file_), 12);
        const std::string intactBytes = ReadBytes(file_);
        std::string lostPages;
        for (int sixth : sixths) {
            const int page = PageCount(file_) * sixth / 6;
            // The rows are copied from the intact bytes, as they show which keys may go missing.
            lostPages += intactBytes.substr(static_cast<size_t>(page - 1) * 4096, 4096);
            OverwritePage(file_, page);
        }
        const std::string damagedBytes = ReadBytes(file_);
        const fs::path aside = file_.string() + ".damaged-1";
        int recovered = 0;
        {
            LogCapture log;
            auto store = Open();
            for (int i = 0; i < 500; ++i) {
                if (!store->HasKey(Numbered("key", i))) {
                    // A key may be absent only if its row was on an overwritten page.
                    EXPECT_TRUE(RowIsIn(lostPages, i)) << "key" << i << " was on a good page";
                    continue;
                }
                EXPECT_EQ(store->GetString(Numbered("key", i)), std::string(100, 'v'));
                ++recovered;
            }
            // Save was not called, so the recovered keys must have been written while the store
            // was opening.
            EXPECT_FALSE(store->HasUnsavedChanges());
            EXPECT_TRUE(log.Contains(LogLevel::Warning, "recovered " + std::to_string(recovered) +
                                                            " of the keys from " + aside.string()));
        }
        // If all 500 came back, the overwrite would have hit no rows and the test would prove
        // nothing.
        EXPECT_LT(recovered, 500);
        EXPECT_EQ(ReadBytes(aside), damagedBytes) << "the damaged file must be kept as found";
        // SQLite creates -wal and -shm files next to a database it opens in WAL mode, so finding
        // them would mean the set-aside file had been touched.
        EXPECT_FALSE(fs::exists(aside.string() + "-wal")) << "nothing is added beside it either";
        EXPECT_FALSE(fs::exists(aside.string() + "-shm"));
        EXPECT_EQ(Open()->GetString("key0"), std::string(100, 'v'));
    }
}

TEST_F(PreferenceStoreFileTest, NothingComesBackFromGarbageAndTheStoreStillOpens) {
    fs::create_directories(file_.parent_path());
    WriteManyKeys(file_);
    // Whole pages are replaced in place, so the file keeps its size and PageCount stays the same
    // throughout the loop.
    for (int page = 1; page <= PageCount(file_); ++page) OverwritePage(file_, page);
    const std::string damagedBytes = ReadBytes(file_);
    const fs::path aside = file_.string() + ".damaged-1";
    LogCapture log;
    auto store = Open();
    EXPECT_FALSE(store->HasKey("key0"));
    EXPECT_TRUE(
        log.Contains(LogLevel::Warning, "recovered none of the keys from " + aside.string()));
    EXPECT_EQ(ReadBytes(aside), damagedBytes);
    store->SetInt("fresh", 1);
    EXPECT_TRUE(store->Save());
}

TEST_F(PreferenceStoreFileTest, EachDamagedFileGetsTheNextFreeName) {
    fs::create_directories(file_.parent_path());
    // The file set aside in the first round stays in place, so the second round has to move on to
    // .damaged-2.
    for (const char* expected : {".damaged-1", ".damaged-2"}) {
        WriteBytes(file_, "not a database, not at all, no tables here");
        LogCapture log;
        Open();
        EXPECT_TRUE(log.Contains(LogLevel::Error, file_.string() + expected)) << expected;
    }
}

TEST_F(PreferenceStoreFileTest, UnreadableRowIsSkippedWithAWarning) {
    {
        auto store = Open();
        store->SetInt("good", 1);
    }
    // The store above is closed by now, so plain SQL can add the rows. 'bad' has an ordinary value
    // but type 9, and 'huge' holds 5000000000, above the int limit of 2147483647.
    ExecOnFile(file_,
               "INSERT INTO preferences (key, type, int_value) VALUES ('bad', 9, 1), "
               "('huge', 0, 5000000000)");
    LogCapture log;
    auto store = Open();
    // The two unreadable rows must not cost the good one.
    EXPECT_EQ(store->GetInt("good"), 1);
    EXPECT_FALSE(store->HasKey("bad"));
    EXPECT_FALSE(store->HasKey("huge"));
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "'bad'"));
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "'huge'"));
}

}  // namespace
}  // namespace engine
