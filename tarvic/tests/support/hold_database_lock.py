#!/usr/bin/env python3
"""Another program on the stations' database (a backup, a long maintenance run): it takes a lock
on the file, writes "held" into the file READY once it holds it, and lets go when its standard
input closes.

    hold_database_lock.py DATABASE READY exclusive   the file to itself: nobody reads or writes
    hold_database_lock.py DATABASE READY write       the write lock: others read, nobody writes
"""
import sqlite3
import sys


def main():
    path, ready, mode = sys.argv[1], sys.argv[2], sys.argv[3]
    db = sqlite3.connect(path, timeout=30, isolation_level=None)
    if mode == "exclusive":
        db.execute("PRAGMA locking_mode=EXCLUSIVE")
    db.execute("BEGIN EXCLUSIVE")
    db.execute("SELECT count(*) FROM sqlite_master").fetchall()
    with open(ready, "w") as note:
        note.write("held\n")
    sys.stdin.read()
    db.execute("ROLLBACK")
    db.close()


if __name__ == "__main__":
    main()
