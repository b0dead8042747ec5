#include "engine/platform/sqlite_prefs.h"

#include <sqlite3.h>

#include <cerrno>
#include <chrono>
#include <climits>
#include <cstdint>
#include <cstring>
#include <string_view>
#include <thread>
#include <vector>

#include "engine/core/log.h"

namespace engine {
namespace {

struct DbCloser {
  void operator()(sqlite3* db) const { sqlite3_close(db); }
};
using DbPtr = std::unique_ptr<sqlite3, DbCloser>;

struct StmtFinalizer {
  void operator()(sqlite3_stmt* s) const { sqlite3_finalize(s); }
};
using StmtPtr = std::unique_ptr<sqlite3_stmt, StmtFinalizer>;

// Leaves a cached statement ready for its next use, whatever happened during this one.
class StatementUse {
 public:
  explicit StatementUse(sqlite3_stmt* s) : s_(s) {}
  ~StatementUse() {
    sqlite3_reset(s_);
    sqlite3_clear_bindings(s_);
  }
  StatementUse(const StatementUse&) = delete;
  StatementUse& operator=(const StatementUse&) = delete;

 private:
  sqlite3_stmt* s_;
};

constexpr const char* kKindInt = "int";
constexpr const char* kKindFloat = "float";
constexpr const char* kKindString = "string";

// Damage shows up as these codes on the first read of the file.
bool IsDamage(int rc) {
  const int primary = rc & 0xff;
  return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT;
}

// osError: errno as the failing call left it, when known (SQLite does not always keep it).
std::string Describe(sqlite3* db, int rc, int osError = 0) {
  std::string text = sqlite3_errstr(rc);
  const char* detail = db ? sqlite3_errmsg(db) : nullptr;
  if (detail && text != detail) text += std::string(": ") + detail;
  // SQLite's words for a failed file operation ("disk I/O error") do not say what the system
  // refused; the system's own reason does ("File too large", "Permission denied").
  const int primary = rc & 0xff;
  if (primary == SQLITE_IOERR || primary == SQLITE_CANTOPEN) {
    const int error = db && sqlite3_system_errno(db) != 0 ? sqlite3_system_errno(db) : osError;
    if (error != 0) text += std::string(" (") + std::strerror(error) + ")";
  }
  return text;
}

// Steps a statement with errno cleared first, so that a failure's errno is its own.
int StepKeepingErrno(sqlite3_stmt* s, int& osError) {
  errno = 0;
  const int rc = sqlite3_step(s);
  osError = errno;
  return rc;
}

struct Failure {
  SqlitePrefsOpen::Outcome outcome;
  std::string reason;
};

Failure FromCode(sqlite3* db, int rc, std::string_view doing) {
  return {
      IsDamage(rc) ? SqlitePrefsOpen::Outcome::NotPrefsDatabase : SqlitePrefsOpen::Outcome::Failed,
      std::string(doing) + ": " + Describe(db, rc)};
}

// Runs one statement of our own text and collects every row as text.
int Query(sqlite3* db, const char* sql, std::vector<std::vector<std::string>>& rows) {
  sqlite3_stmt* raw = nullptr;
  int rc = sqlite3_prepare_v2(db, sql, -1, &raw, nullptr);
  const StmtPtr stmt(raw);
  if (rc != SQLITE_OK) return rc;
  while ((rc = sqlite3_step(stmt.get())) == SQLITE_ROW) {
    std::vector<std::string>& row = rows.emplace_back();
    for (int c = 0; c < sqlite3_column_count(stmt.get()); ++c) {
      const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt.get(), c));
      row.emplace_back(text ? text : "");
    }
  }
  return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

// Like Query, but waits out another connection's lock. Changing the journal mode needs the
// file to itself, and SQLite does not call the busy handler when two connections reach for
// that at once (either could deadlock the other), so two games opening one profile together
// would see "database is locked" at once. Each try is a fresh statement holding no lock, so
// waiting here cannot deadlock.
int QueryWaitingForLocks(sqlite3* db, const char* sql,
                         std::vector<std::vector<std::string>>& rows) {
  constexpr auto kPatience = std::chrono::seconds(5);
  const auto giveUp = std::chrono::steady_clock::now() + kPatience;
  for (int attempt = 0;; ++attempt) {
    rows.clear();
    const int rc = Query(db, sql, rows);
    const int primary = rc & 0xff;
    if ((primary != SQLITE_BUSY && primary != SQLITE_LOCKED) ||
        std::chrono::steady_clock::now() >= giveUp)
      return rc;
    // A few milliseconds, staggered, so that two waiting openers do not retry in step.
    std::this_thread::sleep_for(std::chrono::milliseconds(2 + attempt % 7));
  }
}

// A key or string value on one log line: backslashes, line breaks and NULs escaped.
std::string EscapedText(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (const char c : text) {
    switch (c) {
      case '\\':
        out += "\\\\";
        break;
      case '\n':
        out += "\\n";
        break;
      case '\r':
        out += "\\r";
        break;
      case '\0':
        out += "\\0";
        break;
      default:
        out += c;
    }
  }
  return out;
}

// "key=value" as the save lines show a change; a float in its shortest exact form; a long
// text cut short, its length said.
std::string SaveText(const std::string& key, const PrefValue& value) {
  constexpr size_t kShownText = 200;
  std::string text = EscapedText(key) + "=";
  if (const int* i = std::get_if<int>(&value)) return text + std::to_string(*i);
  if (const float* f = std::get_if<float>(&value)) return text + fmt::format("{}", *f);
  const std::string& s = std::get<std::string>(value);
  if (s.size() <= kShownText) return text + EscapedText(s);
  return text + EscapedText(std::string_view(s).substr(0, kShownText)) +
         fmt::format("... ({} bytes)", s.size());
}

bool EqualsNoCase(std::string_view a, std::string_view b) {
  return a.size() == b.size() && sqlite3_strnicmp(a.data(), b.data(), int(a.size())) == 0;
}

class SqlitePrefs final : public PrefsBackend {
 public:
  SqlitePrefs(std::string path, DbPtr db) : path_(std::move(path)), db_(std::move(db)) {}

  // Prepares the statements every call reuses; an SQLite code other than SQLITE_OK on failure.
  int Prepare() {
    const struct {
      StmtPtr* slot;
      const char* sql;
    } kStatements[] = {
        {&get_, "SELECT kind, value FROM prefs WHERE key = ?1"},
        {&set_,
         "INSERT INTO prefs(key, kind, value) VALUES(?1, ?2, ?3) "
         "ON CONFLICT(key) DO UPDATE SET kind = excluded.kind, value = excluded.value"},
        {&has_, "SELECT 1 FROM prefs WHERE key = ?1"},
        {&delete_, "DELETE FROM prefs WHERE key = ?1"},
        {&deleteAll_, "DELETE FROM prefs"},
    };
    for (const auto& s : kStatements) {
      sqlite3_stmt* raw = nullptr;
      const int rc =
          sqlite3_prepare_v3(db_.get(), s.sql, -1, SQLITE_PREPARE_PERSISTENT, &raw, nullptr);
      s.slot->reset(raw);
      if (rc != SQLITE_OK) return rc;
    }
    return SQLITE_OK;
  }

  std::optional<PrefValue> Get(const std::string& key) override {
    sqlite3_stmt* s = get_.get();
    const StatementUse use(s);
    BindKey(s, key);
    const int rc = sqlite3_step(s);
    if (rc != SQLITE_ROW) {
      if (rc != SQLITE_DONE) Report("read", key, rc);
      return std::nullopt;
    }
    const auto* kindText = reinterpret_cast<const char*>(sqlite3_column_text(s, 0));
    const std::string_view kind = kindText ? kindText : "";
    const int type = sqlite3_column_type(s, 1);
    // A row whose value does not have the type its kind names is treated as absent.
    if (kind == kKindInt && type == SQLITE_INTEGER) {
      const std::int64_t v = sqlite3_column_int64(s, 1);
      if (v < INT_MIN || v > INT_MAX) return std::nullopt;
      return PrefValue(static_cast<int>(v));
    }
    if (kind == kKindFloat && (type == SQLITE_FLOAT || type == SQLITE_INTEGER))
      return PrefValue(static_cast<float>(sqlite3_column_double(s, 1)));
    if (kind == kKindString && type == SQLITE_TEXT) {
      const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(s, 1));
      return PrefValue(std::string(text, static_cast<size_t>(sqlite3_column_bytes(s, 1))));
    }
    return std::nullopt;
  }

  bool Set(const std::string& key, const PrefValue& value) override {
    sqlite3_stmt* s = set_.get();
    const StatementUse use(s);
    BindKey(s, key);
    if (const int* i = std::get_if<int>(&value)) {
      sqlite3_bind_text(s, 2, kKindInt, -1, SQLITE_STATIC);
      sqlite3_bind_int64(s, 3, *i);
    } else if (const float* f = std::get_if<float>(&value)) {
      sqlite3_bind_text(s, 2, kKindFloat, -1, SQLITE_STATIC);
      sqlite3_bind_double(s, 3, *f);
    } else {
      const std::string& text = std::get<std::string>(value);
      sqlite3_bind_text(s, 2, kKindString, -1, SQLITE_STATIC);
      sqlite3_bind_text64(s, 3, text.data(), text.size(), SQLITE_STATIC, SQLITE_UTF8);
    }
    return Commit(s, "write", key, SaveText(key, value));
  }

  bool Has(const std::string& key) override {
    sqlite3_stmt* s = has_.get();
    const StatementUse use(s);
    BindKey(s, key);
    const int rc = sqlite3_step(s);
    if (rc != SQLITE_ROW && rc != SQLITE_DONE) Report("read", key, rc);
    return rc == SQLITE_ROW;
  }

  bool Delete(const std::string& key) override {
    sqlite3_stmt* s = delete_.get();
    const StatementUse use(s);
    BindKey(s, key);
    return Commit(s, "delete", key, "deleted " + EscapedText(key));
  }

  bool Begin() override {
    // IMMEDIATE takes the file's write lock now, waiting for another game's (the busy
    // timeout): a read-then-write upgrade could meet that game's lock and fail half-way.
    std::vector<std::vector<std::string>> rows;
    if (const int rc = QueryWaitingForLocks(db_.get(), "BEGIN IMMEDIATE", rows); rc != SQLITE_OK) {
      Log::Errorf("preferences: cannot start saving together in '{}': {}", path_,
                  Describe(db_.get(), rc));
      return false;
    }
    inTransaction_ = true;
    transactionFailed_ = false;
    pendingSaved_.clear();
    return true;
  }

  bool End() override {
    if (!inTransaction_) return false;
    inTransaction_ = false;
    std::vector<std::string> saved;
    saved.swap(pendingSaved_);
    std::vector<std::vector<std::string>> rows;
    if (transactionFailed_) {
      // A failed statement may already have ended the transaction; whatever is left of it goes.
      if (!sqlite3_get_autocommit(db_.get())) Query(db_.get(), "ROLLBACK", rows);
      Log::Errorf("preferences: {} changes saved together in '{}' were not saved", saved.size(),
                  path_);
      return false;
    }
    // The commit writes the changes out: the system's reason is kept for a refusal.
    sqlite3_stmt* raw = nullptr;
    int rc = sqlite3_prepare_v2(db_.get(), "COMMIT", -1, &raw, nullptr);
    const StmtPtr commit(raw);
    int osError = 0;
    if (rc == SQLITE_OK) rc = StepKeepingErrno(commit.get(), osError);
    if (rc != SQLITE_DONE) {
      Log::Errorf("preferences: cannot save {} changes together in '{}': {}", saved.size(), path_,
                  Describe(db_.get(), rc, osError));
      if (!sqlite3_get_autocommit(db_.get())) Query(db_.get(), "ROLLBACK", rows);
      return false;
    }
    for (const std::string& change : saved) Log::Debug("saved: " + change);
    return true;
  }

  bool DeleteAll() override {
    sqlite3_stmt* s = deleteAll_.get();
    const StatementUse use(s);
    if (transactionFailed_) {
      Log::Errorf(
          "preferences: cannot delete all keys in '{}': an earlier change saved with it "
          "failed",
          path_);
      return false;
    }
    Log::Debug("saving: deleted all");
    int osError = 0;
    const int rc = StepKeepingErrno(s, osError);
    if (rc != SQLITE_DONE) {
      Log::Errorf("preferences: cannot delete all keys in '{}': {}", path_,
                  Describe(db_.get(), rc, osError));
      if (inTransaction_) transactionFailed_ = true;
      return false;
    }
    Saved("deleted all");
    return true;
  }

 private:
  static void BindKey(sqlite3_stmt* s, const std::string& key) {
    sqlite3_bind_text64(s, 1, key.data(), key.size(), SQLITE_STATIC, SQLITE_UTF8);
  }

  // In autocommit mode a statement that reached SQLITE_DONE has been committed. The debug
  // lines around the commit let a test that kills the game know what the file must hold:
  // every "saved:" change, and at most the "saving:" ones no "saved:" has followed yet (one
  // alone, or those of a transaction). Inside a transaction the "saved:" lines wait for its
  // commit, and after a failed write the rest are refused: all of them or none.
  bool Commit(sqlite3_stmt* s, const char* doing, const std::string& key,
              const std::string& change) {
    if (transactionFailed_) {
      Log::Errorf("preferences: cannot {} key '{}' in '{}': an earlier change saved with it failed",
                  doing, key, path_);
      return false;
    }
    Log::Debug("saving: " + change);
    int osError = 0;
    const int rc = StepKeepingErrno(s, osError);
    if (rc != SQLITE_DONE) {
      Report(doing, key, rc, osError);
      if (inTransaction_) transactionFailed_ = true;
      return false;
    }
    Saved(change);
    return true;
  }

  void Saved(const std::string& change) {
    if (inTransaction_)
      pendingSaved_.push_back(change);
    else
      Log::Debug("saved: " + change);
  }

  void Report(const char* doing, const std::string& key, int rc, int osError = 0) const {
    Log::Errorf("preferences: cannot {} key '{}' in '{}': {}", doing, key, path_,
                Describe(db_.get(), rc, osError));
  }

  std::string path_;
  // Statements are declared after the connection so that they are finalized before it closes.
  DbPtr db_;
  StmtPtr get_, set_, has_, delete_, deleteAll_;
  bool inTransaction_ = false;
  bool transactionFailed_ = false;
  std::vector<std::string> pendingSaved_;  // "saved:" lines waiting for the commit
};

// The table must be exactly prefs(key TEXT PRIMARY KEY, kind TEXT, value).
bool HasOurLayout(const std::vector<std::vector<std::string>>& tableInfo) {
  // PRAGMA table_info rows: cid, name, type, notnull, dflt_value, pk
  struct Column {
    const char* name;
    const char* type;
    const char* pk;
  };
  static constexpr Column kColumns[] = {
      {"key", "TEXT", "1"}, {"kind", "TEXT", "0"}, {"value", "", "0"}};
  if (tableInfo.size() != std::size(kColumns)) return false;
  for (size_t i = 0; i < tableInfo.size(); ++i) {
    const auto& row = tableInfo[i];
    if (row.size() < 6 || !EqualsNoCase(row[1], kColumns[i].name) ||
        !EqualsNoCase(row[2], kColumns[i].type) || row[5] != kColumns[i].pk)
      return false;
  }
  return true;
}

// While on, closing the connection neither copies the log into the file nor deletes the log;
// off restores SQLite's usual close.
void SetHandsOff(sqlite3* db, bool on) {
  int flag = on ? 1 : 0;
  sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, flag, nullptr);
  sqlite3_file_control(db, "main", SQLITE_FCNTL_PERSIST_WAL, &flag);
}

// Checks the file and sets up the connection. Nothing is written to a file that fails the
// checks.
std::optional<Failure> Configure(sqlite3* db) {
  using Outcome = SqlitePrefsOpen::Outcome;
  sqlite3_busy_timeout(db, 2000);
  if (sqlite3_db_readonly(db, "main") == 1) return Failure{Outcome::Failed, "read-only file"};

  std::vector<std::vector<std::string>> rows;
  // Reads every page, so that a damaged file is caught now and not half-way through a game.
  if (const int rc = QueryWaitingForLocks(db, "PRAGMA quick_check", rows); rc != SQLITE_OK)
    return FromCode(db, rc, "integrity check");
  if (rows.empty() || rows[0].empty() || rows[0][0] != "ok")
    return Failure{
        Outcome::NotPrefsDatabase,
        "integrity check: " + (rows.empty() || rows[0].empty() ? "no answer" : rows[0][0])};

  // The objects are counted before the table is looked up: another game opening the same
  // fresh file may create the table between the two reads, and in this order that can only
  // make the table appear, never make our own profile look like another program's file.
  std::vector<std::vector<std::string>> objects;
  if (const int rc = QueryWaitingForLocks(db, "SELECT count(*) FROM sqlite_schema", objects);
      rc != SQLITE_OK)
    return FromCode(db, rc, "reading the layout");
  rows.clear();
  if (const int rc = QueryWaitingForLocks(db, "PRAGMA table_info(prefs)", rows); rc != SQLITE_OK)
    return FromCode(db, rc, "reading the layout");
  if (rows.empty()) {
    // Another program's database: keep out of it rather than add a table to it.
    if (objects.empty() || objects[0].empty() || objects[0][0] != "0")
      return Failure{Outcome::NotPrefsDatabase, "a database without a prefs table"};
  } else if (!HasOurLayout(rows)) {
    return Failure{Outcome::NotPrefsDatabase, "the prefs table has another layout"};
  }

  rows.clear();
  if (const int rc = QueryWaitingForLocks(db, "PRAGMA journal_mode=WAL", rows); rc != SQLITE_OK)
    return FromCode(db, rc, "switching to WAL");
  if (rows.empty() || rows[0].empty() || !EqualsNoCase(rows[0][0], "wal"))
    return Failure{Outcome::Failed, "the file cannot use a write-ahead log"};

  // In WAL mode a commit is complete once its frames are written to the log file, which the
  // kernel keeps when the process dies; NORMAL only skips the fsync of each commit, so a
  // killed game loses nothing (only a power cut or OS crash can drop the last commits).
  rows.clear();
  if (const int rc = QueryWaitingForLocks(db, "PRAGMA synchronous=NORMAL", rows); rc != SQLITE_OK)
    return FromCode(db, rc, "setting synchronous mode");

  rows.clear();
  if (const int rc = Query(
          db, "CREATE TABLE IF NOT EXISTS prefs(key TEXT PRIMARY KEY, kind TEXT, value)", rows);
      rc != SQLITE_OK)
    return FromCode(db, rc, "creating the prefs table");
  return std::nullopt;
}

}  // namespace

SqlitePrefsOpen OpenSqlitePrefs(const std::string& path) {
  SqlitePrefsOpen result;
  sqlite3* raw = nullptr;
  const int rc =
      sqlite3_open_v2(path.c_str(), &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
  DbPtr db(raw);
  if (rc != SQLITE_OK) {
    const Failure f = FromCode(db.get(), rc, "opening");
    result.outcome = f.outcome;
    result.reason = f.reason;
    return result;
  }
  // Until the file has passed its checks, closing must not write to it or delete its log:
  // a file that fails them is set aside exactly as it was found.
  SetHandsOff(db.get(), true);
  if (const auto failure = Configure(db.get())) {
    result.outcome = failure->outcome;
    result.reason = failure->reason;
    return result;
  }
  SetHandsOff(db.get(), false);
  sqlite3* const handle = db.get();
  auto prefs = std::make_unique<SqlitePrefs>(path, std::move(db));
  if (const int prc = prefs->Prepare(); prc != SQLITE_OK) {
    result.outcome = SqlitePrefsOpen::Outcome::Failed;
    result.reason = "preparing statements: " + Describe(handle, prc);
    return result;
  }
  result.outcome = SqlitePrefsOpen::Outcome::Ok;
  result.backend = std::move(prefs);
  return result;
}

}  // namespace engine
