#!/usr/bin/python3
"""A directory served as a slow file server share: a read-only FUSE pass-through file system.

Usage: slowshare.py SOURCE MOUNTPOINT [--rate BYTES_PER_S] [--latency MS] [--direct] [--stats FILE]

Each read request pays a round trip (2 ms unless told), then its bytes at the rate (10 MB/s
unless told; 2 MB/s stands for a VPN). The link carries one request's bytes at a time;
round trips of requests in flight overlap, as on a network. Nothing is kept from one open to
the next: every open reads through again, as a share without leases does; within an open the
kernel reads ahead (128 KiB a request), as a file server client does, unless --direct. With --stats, FILE holds
"<read requests> <bytes read>" so far, written as each open file is closed,, for a benchmark to take differences of.

Runs in the foreground until unmounted (fusermount -u MOUNTPOINT) or sent SIGTERM/SIGINT.
Needs /dev/fuse and python3-fusepy (libfuse2).
"""

import argparse
import errno
import os
import sys
import threading
import time

try:
    from fusepy import FUSE, FuseOSError, Operations
except ImportError:  # older packaging names the module fuse
    from fuse import FUSE, FuseOSError, Operations


class SlowShare(Operations):
    def __init__(self, root, rate, latency, stats):
        self.root = os.path.realpath(root)
        self.rate = float(rate)
        self.latency = latency / 1000.0
        self.stats = stats
        self.link = threading.Lock()
        self.link_free = 0.0
        self.counted = threading.Lock()
        self.requests = 0
        self.bytes = 0
        self.write_stats()

    def write_stats(self):
        if not self.stats:
            return
        temporary = self.stats + ".tmp"
        with open(temporary, "w") as f:
            f.write("%d %d\n" % (self.requests, self.bytes))
        os.replace(temporary, self.stats)

    def real(self, path):
        return os.path.join(self.root, path.lstrip("/"))

    def getattr(self, path, fh=None):
        try:
            st = os.lstat(self.real(path))
        except OSError as e:
            raise FuseOSError(e.errno)
        keys = ("st_mode", "st_nlink", "st_uid", "st_gid", "st_size", "st_atime", "st_mtime", "st_ctime")
        attrs = {k: getattr(st, k) for k in keys}
        attrs["st_ino"] = st.st_ino
        return attrs

    def readdir(self, path, fh):
        try:
            return [".", ".."] + os.listdir(self.real(path))
        except OSError as e:
            raise FuseOSError(e.errno)

    def readlink(self, path):
        return os.readlink(self.real(path))

    def access(self, path, mode):
        if mode & os.W_OK:
            raise FuseOSError(errno.EROFS)
        if not os.access(self.real(path), mode):
            raise FuseOSError(errno.EACCES)

    def statfs(self, path):
        st = os.statvfs(self.real(path))
        keys = ("f_bavail", "f_bfree", "f_blocks", "f_bsize", "f_favail", "f_ffree", "f_files", "f_flag",
                "f_frsize", "f_namemax")
        return {k: getattr(st, k) for k in keys}

    def open(self, path, flags):
        if flags & (os.O_WRONLY | os.O_RDWR | os.O_APPEND | os.O_TRUNC | os.O_CREAT):
            raise FuseOSError(errno.EROFS)
        try:
            return os.open(self.real(path), os.O_RDONLY)
        except OSError as e:
            raise FuseOSError(e.errno)

    def read(self, path, size, offset, fh):
        # Times are kept as deadlines, so that oversleeping one request does not slow the link.
        asked = time.monotonic()
        data = os.pread(fh, size, offset)
        with self.link:
            start = max(asked + self.latency, self.link_free)
            self.link_free = start + len(data) / self.rate
            done = self.link_free
        pause = done - time.monotonic()
        if pause > 0:
            time.sleep(pause)
        with self.counted:
            self.requests += 1
            self.bytes += len(data)
        return data

    def release(self, path, fh):
        os.close(fh)
        with self.counted:
            self.write_stats()
        return 0


def main():
    parser = argparse.ArgumentParser(description="A directory served as a slow file server share.")
    parser.add_argument("source")
    parser.add_argument("mountpoint")
    parser.add_argument("--rate", type=float, default=10e6, help="bytes per second (default 10e6)")
    parser.add_argument("--latency", type=float, default=2.0, help="round trip of each read, ms (default 2)")
    parser.add_argument("--direct", action="store_true",
                        help="no read-ahead: each read call of a program is a request of its own (at most 128 KiB)")
    parser.add_argument("--stats", help="file that holds the requests and bytes read so far")
    args = parser.parse_args()
    share = SlowShare(args.source, args.rate, args.latency, args.stats and os.path.abspath(args.stats))
    # Without kernel_cache the page cache is dropped at each open, so every start reads the
    # share again; the kernel's read-ahead keeps a few requests in flight, as a file server
    # client does. direct_io sends each read call as it comes instead.
    FUSE(share, args.mountpoint, foreground=True, ro=True, use_ino=True, direct_io=args.direct, allow_other=os.geteuid() == 0,
         fsname="slowshare")
    return 0


if __name__ == "__main__":
    sys.exit(main())
