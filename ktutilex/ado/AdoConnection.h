// AdoConnection: one open database (an SQLite file) reached through the system's connection text.
//
// Opening checks that the data source exists and is a database of this system, and that the
// password matches the hash the file holds. Every connection waits up to kBusyTimeoutMs for a
// lock that another program holds and runs in write-ahead-log mode, so that the central and the
// review station can use one file at once. All methods report failures by throwing _com_error.
//
// A connection remembers which file it opened (device and inode) and the mark in its header, so
// that a program can find out that its path no longer names that file (moved, deleted or replaced
// while open: SQLite goes on with the open file wherever it now is), or that another file's bytes
// were copied over it in place. Its write-ahead log is never put into a file that no longer holds
// its database: neither by a checkpoint after a commit nor when it closes.
#pragma once

#include "ktutilex/ado/ComError.h"
#include "ktutilex/ado/WriteAheadLog.h"

#include <atomic>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <sys/types.h>

struct sqlite3;
struct sqlite3_stmt;
class AdoRecordset;

// Where the file a connection has open stands compared with the path it was opened by.
enum class DatabasePlace
{
    InPlace,  // the path names the open file
    Moved,    // the open file is now elsewhere (nowAt); nothing is at the path
    Deleted,  // the open file has no name any more; nothing is at the path
    Replaced, // the path names another file; the open one is at nowAt, or deleted (nowAt empty)
    // The path names the open file, but another file's bytes were copied over it (same inode): the
    // database is now only in the connection's log and in the image it kept (KeepFileImage).
    Overwritten,
};

struct DatabasePlaceCheck
{
    DatabasePlace place{DatabasePlace::InPlace};
    // The open file's path now, when it has one and the path does not name it.
    CString nowAt;
};

// The files the engine keeps beside an open database in write-ahead-log mode, compared with what
// the connection has open: each is "removed" when its path no longer names the file the process
// has open (deleted, or another file put there). The engine goes on with the files it has open,
// so what a removed log holds is out of reach of every later opening, and a connection that
// opens meanwhile makes a shared-memory file of its own that knows nothing of the open one.
struct DatabaseCompanions
{
    bool logRemoved{false};
    bool sharedMemoryRemoved{false};

    bool Removed() const { return logRemoved || sharedMemoryRemoved; }
};

// What SQLite's quick check of the whole database found.
enum class DatabaseSoundness
{
    Sound,
    Damaged,
    NotFinished, // the time ran out, or another program's lock kept the check out
};

struct DatabaseCheck
{
    DatabaseSoundness soundness{DatabaseSoundness::NotFinished};
    // The check's own words: the first problems it found, or why it did not finish.
    CString text;
};

class AdoConnection
{
public:
    // How long a statement waits for a lock held by another program before it fails.
    static constexpr int kBusyTimeoutMs = 10000;

    AdoConnection();
    ~AdoConnection();
    AdoConnection(const AdoConnection&) = delete;
    AdoConnection& operator=(const AdoConnection&) = delete;

    // Opens the data source of `connectionText`; statements (the opening's own reads included)
    // wait up to `busyTimeoutMs` for a lock another program holds. The first connection to the
    // file sets aside a write-ahead log that was not written for it (see WriteAheadLog.h). An
    // empty file (no bytes) is refused as unreadable, never made a database.
    void Open(const char* connectionText, int busyTimeoutMs = kBusyTimeoutMs);
    // The log the last Open set aside (also when the opening failed after it); empty when none.
    const ktado::LogSetAside& GetLogSetAside() const { return m_logSetAside; }
    // Opens the database file `path` as it lies, read-only: without the write-ahead log and the
    // shared-memory file beside it (they may be another file's, one that had the path before)
    // and without locks, for a look at a file put in another's place. The password must match as
    // for Open.
    void OpenAsItLies(const char* path, const char* password);
    void Close();
    long GetState() const;
    const CString& GetConnectionString() const { return m_connectionString; }
    const CString& GetDataSource() const { return m_dataSource; }

    // How long statements wait for a lock another program holds (kBusyTimeoutMs when opened).
    void SetBusyTimeout(int ms);

    // The file that keeps this connection from writing (the database, its write-ahead log or
    // shared-memory file, or their folder, whichever the program may not write), found by
    // trying to take the write lock; empty when writing works or cannot be told now (another
    // program holds the lock). Only outside a transaction.
    CString FileInTheWayOfWrites();

    // Where the open file stands now (see DatabasePlace). A connection that keeps an image of its
    // file renews it here when a checkpoint changed the file or the log began anew.
    DatabasePlaceCheck CheckPlace();
    // Whether the log and shared-memory file this process has open for the database are still
    // those at their paths (see DatabaseCompanions).
    DatabaseCompanions CheckCompanions() const;

    // Keeps an image of the database file in memory (up to kFileImageLimit bytes), so that the
    // database can still be written out whole (CopyTo) after another file was copied over it in
    // place. Taken now and renewed by CheckPlace; dropped with false.
    static constexpr long long kFileImageLimit = 512LL << 20;
    void KeepFileImage(bool keep);
    // Whether an image of the file is held now (none for a file larger than kFileImageLimit).
    bool HoldsFileImage() const { return m_image != nullptr; }

    // Puts what the log holds into the file and empties the log. Throws _com_error, and writes
    // nothing, when the file no longer holds this database.
    void EmptyLogIntoFile();

    // SQLite's quick check of the database (every page and record, without comparing the indexes
    // with their tables), given up after `limitMs` or as soon as `stop` (when given) is set.
    DatabaseCheck QuickCheck(int limitMs, const std::atomic<bool>* stop = nullptr);
    // The open file's device and inode.
    std::pair<dev_t, ino_t> FileIdentity() const { return { m_fileDevice, m_fileInode }; }
    // Whether the engine opened the file for reading only (the file, its folder or its disk was
    // read-only then): such a connection never writes, whatever the file allows later.
    bool OpenedReadOnly() const;

    // Writes a whole copy of the open database (what its write-ahead log holds included) to a new
    // file `target` (0600), which is made beside it under another name and then renamed, so that
    // `target` is never half written. When another file was copied over the database in place, the
    // copy is made of the image the connection kept and its log. Throws _com_error on failure and
    // leaves nothing behind.
    void CopyTo(const char* target);

    // The file that keeps the database at `path` from being written: the database, its
    // write-ahead log or shared-memory file, or their folder, whichever this program may not
    // write (the folder when it is on a read-only mount); `path` itself when none of them can be
    // named.
    static CString ReadOnlyFileOf(const CString& path);

    // Runs one statement that returns no rows.
    void Execute(const char* sql);

    // Transactions; BeginTrans returns the new nesting level (1 for the outermost).
    long BeginTrans();
    void CommitTrans();
    void RollbackTrans();
    long GetTransactionLevel() const { return m_transactionLevel; }

    // The tables of the database as a read-only record set with the classic schema columns
    // (TABLE_CATALOG, TABLE_SCHEMA, TABLE_NAME, TABLE_TYPE ...), restricted by type when
    // `tableType` is not empty ("TABLE" gives the user tables only).
    std::shared_ptr<AdoRecordset> OpenSchemaTables(const CString& tableType);

    // ---- for the record set and command objects ---------------------------------------
    sqlite3* Handle() const { return m_db; }
    // A prepared statement kept for reuse, reset and with no bindings.
    sqlite3_stmt* CachedStatement(const std::string& sql);
    // Throws "object is closed" unless the connection is open.
    void RequireOpen() const;

private:
    struct FileImage;

    void FinalizeCache();
    // The engine's own handle of the database file: reading through it opens and closes nothing,
    // so the process's locks on the file stay as they are.
    bool ReadFile(void* buffer, int amount, long long offset) const;
    // The file still begins as this database did when it was opened (its header and its mark).
    bool HoldsItsDatabase() const;
    void RenewImageWhenStale();
    void CopyFromImage(const std::string& temporary) const;
    static int CheckpointWhenItsFile(void* connection, sqlite3* db, const char* name, int frames);

    sqlite3* m_db { nullptr };
    // The file opened: device and inode, taken right after the open.
    dev_t m_fileDevice { 0 };
    ino_t m_fileInode { 0 };
    // The mark of the file's header when it was opened; unknown for a file that did not begin as
    // a database then.
    std::uint32_t m_mark { 0 };
    bool m_markKnown { false };
    bool m_keepImage { false };
    // The commit that leaves this many frames in the log puts the log into the file (as the
    // engine's "PRAGMA wal_autocheckpoint", which sets it here); 0 never.
    int m_checkpointFrames { 1000 };
    std::unique_ptr<FileImage> m_image;
    CString m_connectionString;
    CString m_dataSource;
    ktado::LogSetAside m_logSetAside;
    long m_transactionLevel { 0 };
    std::map<std::string, sqlite3_stmt*> m_statementCache;
};

using _ConnectionPtr = std::shared_ptr<AdoConnection>;
