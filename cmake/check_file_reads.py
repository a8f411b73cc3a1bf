#!/usr/bin/env python3
"""Reads of files in app/ outside the one reader.

Every file the program reads is opened the one way of app/core/zyr_private_files.h
(readRegular, openRegular, readDataFile; readResource for what is compiled in) or of
sdk/core's zyr_file_open_regular: without blocking, and read only when it is a regular file,
so that a FIFO, a socket or a device under a file's name never holds a thread and is set aside
and told. This check lists the files of app/ that open a file for reading themselves (a QFile
or any device opened ReadOnly or ReadWrite, std::ifstream, fopen, open or openat with O_RDONLY
or O_RDWR on something that is no folder) and fails on one that cmake/file_reads.txt does not
name: a new read goes through the one reader, or into that list with its reason (a table of
the kernel, a device, a lock that is opened to be locked and never read). It also fails on a
listed file that reads no file itself any more, so the list only shrinks.

    check_file_reads.py ROOT            # the tree
    check_file_reads.py --self-test     # the check on a made-up tree
"""
import os
import re
import sys
import tempfile

from list_check_support import check_against_list, code_lines, run_check, scan_tree, verdict, write_tree
import image_reads

SCOPES = ("app",)
CPP = (".cpp", ".cc", ".h", ".hpp")
# The one reader itself.
OWN = {"app/core/zyr_private_files.cpp"}

READS = re.compile(r"\b(std\s*::\s*)?ifstream\b|\bstd\s*::\s*fstream\b|\bf(re)?open\s*\(")
# A call of open() or openat() (POSIX's, or a device's): its arguments may run over lines.
OPEN_CALL = re.compile(r"(::|\.|->|\b)open(at)?\s*\(")
QT_READ = re.compile(r"\b(QIODevice|QFile|QFileDevice)\s*::\s*(ReadOnly|ReadWrite)\b")
POSIX_READ = re.compile(r"\bO_(RDONLY|RDWR)\b")
POSIX_FOLDER = re.compile(r"\bO_DIRECTORY\b")


def call_reads(call):
    """Whether the text of an open call (to its end) opens something for reading that is no
    folder."""
    return bool(QT_READ.search(call)) or (bool(POSIX_READ.search(call)) and not POSIX_FOLDER.search(call))


def reads_file(path):
    """The first line (1-based) and text of a direct file read, or None."""
    pending = None  # an open call not yet ended: (line number, text, its code so far)
    for n, code, line in code_lines(path):
        if pending:
            call = pending[2] + " " + code
            if ";" in code or "{" in code:
                if call_reads(call):
                    return pending[0], pending[1]
                pending = None
            else:
                pending = (pending[0], pending[1], call)
                continue
        if READS.search(code):
            return n, line.strip()
        m = OPEN_CALL.search(code)
        if m:
            call = code[m.start():]
            if ";" in call or "{" in call:
                if call_reads(call):
                    return n, line.strip()
            else:
                pending = (n, line.strip(), call)
    return image_reads.reads_image(code_lines(path))


def check(root, list_path):
    return check_against_list(scan_tree(root, SCOPES, CPP, OWN, reads_file), list_path,
                              "%s:%d reads a file itself (%s): read it through app/core/zyr_private_files.h, or name "
        "the file in %s with the reason it reads no file of a disk",
                              "%s is listed in %s but reads no file itself any more: remove it from the list")


def self_test():
    with tempfile.TemporaryDirectory() as root:
        files = {
            "app/web3/record.cpp": "QFile f(path);\nif (!f.open(QIODevice::ReadOnly | QIODevice::Text))\n    return;\n",
            "app/web3/spread.cpp": "if (!file.open(\n        QIODevice::ReadOnly)) {\n",
            "app/ui/stream.cpp": "std::ifstream in(path, std::ios::binary);\n",
            "app/ui/c.cpp": "FILE* f = std::fopen(path, \"rb\");\n",
            "app/core/posix.cpp": "const int fd = ::open(path.c_str(),\n    O_RDONLY | O_CLOEXEC);\n",
            "app/core/folder.cpp": "const int fd = ::open(dir, O_RDONLY | O_DIRECTORY | O_CLOEXEC);\n",
            "app/core/write.cpp": "const int fd = ::open(path, O_WRONLY | O_APPEND | O_CREAT, 0600);\nf.open(QIODevice::WriteOnly);\n",
            "app/core/commented.cpp": "// f.open(QIODevice::ReadOnly) would block\n/* std::ifstream in(p);\n*/\nint x;\n",
            "app/core/reader.cpp": "Zyr::PrivateFiles::readRegular(path, &bytes);\n",
            "app/core/zyr_private_files.cpp": "file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle);\n",
            "app/web3/listed.cpp": "const int fd = ::open(\"/proc/net/tcp\", O_RDONLY | O_CLOEXEC);\n",
            "app/web3/stale.cpp": "int nothing;\n",
        }
        list_path = write_tree(root, files, "# made up\napp/web3/listed.cpp  # a table of the kernel\n"
                                            "app/web3/stale.cpp  # gone\n")
        errors = check(root, list_path)
        want = [
            ("app/web3/record.cpp:2 reads a file itself", True),
            ("app/web3/spread.cpp:1 reads a file itself", True),
            ("app/ui/stream.cpp:1 reads a file itself", True),
            ("app/ui/c.cpp:1 reads a file itself", True),
            ("app/core/posix.cpp:1 reads a file itself", True),
            ("app/web3/stale.cpp is listed", True),
            ("app/core/folder.cpp", False),
            ("app/core/write.cpp", False),
            ("app/core/commented.cpp", False),
            ("app/core/reader.cpp", False),
            ("app/core/zyr_private_files.cpp", False),
            ("app/web3/listed.cpp", False),
        ]
        return verdict(errors, want, 6, lambda e, text: e.startswith(text))


def main(argv):
    return run_check(argv, __doc__, check, os.path.join("cmake", "file_reads.txt"),
                     "every file read of app/ goes through the one reader or is in a listed file",
                     lambda: self_test() or image_reads.self_test(check))


if __name__ == "__main__":
    sys.exit(main(sys.argv))
