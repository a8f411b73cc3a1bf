#!/usr/bin/env python3
"""Reads of files in app/ outside the one reader.

Every file the program reads is opened the one way of app/core/zyr_private_files.h
(readRegular, openRegular, readDataFile; readResource for what is compiled in) or of
sdk/core's zyr_file_open_regular: without blocking, and read only when it is a regular file,
so that a FIFO, a socket or a device under a file's name never holds a thread and is set aside
and told. This check lists the files of app/ that open a file for reading themselves (a QFile
or any device opened ReadOnly or ReadWrite, std::ifstream, fopen, open or openat with O_RDONLY
or O_RDWR on something that is no folder; their large-file names fopen64, open64 and openat64
alike) and fails on one that cmake/file_reads.txt does not
name: a new read goes through the one reader, or into that list with its reason (a table of
the kernel, a device, a lock that is opened to be locked and never read). It also fails on a
listed file that reads no file itself any more, so the list only shrinks.

An open whose mode or flags are not written out where it is called counts as a read: POSIX's
open and openat with flags of 0, in a variable or without an access mode (those read), and a
device's open with its mode in a variable. So do the calls that read a file without an open of
their own: a copy (QFile::copy, a QFile's copy, std::filesystem's copy and copy_file), a
settings object (QSettings made with a file, a format or nothing: the toolkit reads its file as
the object is made), a translation catalogue's load and a font added from a file (one of the
compiled-in resources, ":/...", is none, and so is a catalogue loaded from bytes), and a
resource file registered from a disk (QResource::registerResource with a path; one given the
bytes, an uchar pointer, is none). So do an image's reads: an image, a pixmap, an icon, an image
reader, a movie or an SVG renderer made with a path, an image's, a pixmap's or an SVG
renderer's load, an icon's addFile, a reader's or a movie's setFileName, QImageReader::imageFormat
of a path (the member calls on objects the file or its header of the same name declares). An open
with a Qt 6 mode (QIODeviceBase::ReadOnly), wide and basic file streams count too; fopen with a
mode that only writes ("w", "a") does not.

It does not see: a library loaded by the dynamic linker (dlopen, QLibrary), which searches the
system's folders; what only lists a folder or asks after a file (QDir, QFileInfo, stat,
std::filesystem's status and iterators); an open with no mode at all (QTemporaryFile's, of a
file it makes itself); a read through a descriptor or a QFile handed in from a file that opened
it (the opener is the one seen; a QTextStream over a FILE* too); a member read on an object
declared in another file than those two (a base class's member, a parameter's object passed by
another name); and what QML or the web view loads from a file URL the C++ hands them (an
image's source, a dApp's page). An image made from a variable that holds another image
(QIcon(pixmap)) is counted as one made from a path, and so is an SVG renderer made from or
loading a variable that holds the document's bytes: the check cannot tell the two apart.

    check_file_reads.py ROOT            # the tree
    check_file_reads.py --self-test     # the check on a made-up tree
"""
import os
import re
import sys
import tempfile

from list_check_support import (check_against_list, code_lines, run_check, scan_tree, verdict, verdict_of_cases,
                                write_tree)

SCOPES = ("app",)
CPP = (".cpp", ".cc", ".h", ".hpp")
# The one reader itself.
OWN = {"app/core/zyr_private_files.cpp"}

READS = re.compile(r"(?<![<\w])(std\s*::\s*)?(w|basic_)?i?fstream\b(?!\s*>)"
                   r"|\bf(re)?open(64)?\s*\((?![^;]*,\s*\"[wa][bx]*\")")
# A call of open() or openat() (POSIX's, or a device's): its arguments may run over lines.
OPEN_CALL = re.compile(r"(::|\.|->|\b)open(at)?(64)?\s*\(")
QT_READ = re.compile(r"\b(QIODevice|QIODeviceBase|QFile|QFileDevice)\s*::\s*(OpenModeFlag\s*::\s*)?(ReadOnly|ReadWrite)\b")
POSIX_READ = re.compile(r"\bO_(RDONLY|RDWR)\b")
POSIX_FOLDER = re.compile(r"\bO_DIRECTORY\b")


def call_reads(call):
    """Whether the text of an open call (to its end) opens something for reading that is no
    folder."""
    return (bool(QT_READ.search(call)) or (bool(POSIX_READ.search(call)) and not POSIX_FOLDER.search(call))
            or call_reads_unstated(call, devices=False))


# ---- Opens whose mode is not written out, and reads without an open of their own ----
MODE_WORDS = re.compile(r"\b(QIODevice|QFile|QFileDevice|QIODeviceBase)\s*::|\bios(_base)?\s*::|\bO_[A-Z]+\b")
POSIX_ACCESS = re.compile(r"\bO_(RDONLY|WRONLY|RDWR|PATH|DIRECTORY)\b")


def call_args(call):
    """The arguments of the call that opens the text (up to its closing bracket, which may be
    missing for a call cut short), split at its own commas."""
    start = call.find("(")
    depth, args, cur = 0, [], ""
    for ch in call[start:]:
        if ch in "([{":
            depth += 1
            if depth == 1:
                continue
        elif ch in ")]}":
            depth -= 1
            if depth == 0:
                break
        if ch == "," and depth == 1:
            args.append(cur.strip())
            cur = ""
        else:
            cur += ch
    if cur.strip():
        args.append(cur.strip())
    return args


def call_reads_unstated(call, devices=True):
    """Whether an open call reads by flags or a mode not written out: POSIX's open (openat)
    with flags 0, a variable, or O_ names without an access mode (O_RDONLY is 0); a device's
    open with its mode in a variable, where devices (the file names a QFile or a QIODevice). A
    device's open without arguments makes its own file; an address is no flags (a method of
    the file's own class named open)."""
    args = call_args(call)
    if re.match(r"(\.|->)", call):
        return devices and bool(args) and not any(MODE_WORDS.search(a) or a.startswith("'") for a in args)
    place = 2 if re.match(r"(::)?\s*openat", call) else 1
    if len(args) <= place:
        return False
    flags = args[place]
    if MODE_WORDS.search(flags):
        return not POSIX_ACCESS.search(flags)  # O_CLOEXEC | O_NOFOLLOW alone opens for reading
    if re.fullmatch(r"0[xX][0-9a-fA-F]+|\d+", flags):
        value = int(flags, 16) if flags[1:2] in "xX" and len(flags) > 1 else int(flags, 8 if flags.startswith("0") else 10)
        return (value & 3) != 1  # O_WRONLY is 1
    return not flags.startswith(("&", "\"", "'"))  # flags in a variable may read


# A call that reads a file without an open of its own: a copy, a settings object, a translation
# catalogue, a font. Where the argument is a compiled-in resource (":/...") it is none.
OTHER_READS = [
    re.compile(r"\bQFile\s*::\s*copy\s*\("),
    re.compile(r"\b(std\s*::\s*)?(filesystem|fs)\s*::\s*copy(_file)?\s*\("),
    # An image read from a file: a reader or a format probe given a path (a device handed in,
    # "&buffer", is read by whoever opened it).
    re.compile(r"\bQImageReader\s*::\s*imageFormat\s*\((?!\s*&)"),
    re.compile(r"\bQSettings\s+\w+\s*[;({]|\bQSettings\s*[({]|\bnew\s+QSettings\b|<\s*QSettings\s*>\s*\("),
    re.compile(r"\b(QFontDatabase\s*::\s*)?addApplicationFont\s*\((?!\s*(QStringLiteral\s*\(\s*)?\":/)"),
    # A resource file of a disk registered (its bytes handed in, an uchar pointer, are none).
    re.compile(r"\bQResource\s*::\s*registerResource\s*\((?![^;]*\buchar\b)"),
]
# A member call that reads, on an object of a type the file names: a QFile's copy, a
# translator's load (of a file: a compiled-in resource, ":/...", or bytes are none). The
# objects are those the file declares or makes of the type.
RESOURCE_OR_BYTES = re.compile(r"^\s*(QStringLiteral\s*\(\s*)?\":/|^[^;]*\buchar\b")
MEMBER_READS = [
    ("QFile", r"copy\s*\(", None),
    ("QImage", r"load\s*\(", RESOURCE_OR_BYTES),
    ("QPixmap", r"load\s*\(", RESOURCE_OR_BYTES),
    ("QImageReader", r"setFileName\s*\(", RESOURCE_OR_BYTES),
    ("QMovie", r"setFileName\s*\(", RESOURCE_OR_BYTES),
    ("QSvgRenderer", r"load\s*\(", RESOURCE_OR_BYTES),
    ("QIcon", r"addFile\s*\(", RESOURCE_OR_BYTES),
    ("QTranslator", r"load\s*\(", re.compile(r"^\s*(QStringLiteral\s*\(\s*)?\":/|^[^;]*\buchar\b")),
]


def member_reads(whole):
    """(pattern of the call, pattern of its arguments that make it none) of each member read
    of an object the file's code (whole) declares or makes of the type."""
    found = []
    for type_name, call, spared in MEMBER_READS:
        if type_name not in whole:  # neither pattern can match then (most files), and each is slow
            continue
        names = set(re.findall(r"\b%s\s*[*&]?\s*(\w+)\s*[;({=,)]" % type_name, whole))
        names |= set(re.findall(r"(\w+)\s*[({=]\s*new\s+%s\b" % type_name, whole))
        names -= {"const", "override"}
        if names:
            found.append((re.compile(r"\b(%s)\s*(\.|->)\s*%s" % ("|".join(sorted(names)), call)), spared))
    return found


# An image made from a file: an image, a pixmap, an icon, an image reader, a movie or an SVG
# renderer made with a path (one argument, or a path and its format's name). Made with a compiled-in resource
# (":/..."), a device ("&buffer"), another image (QPixmap::fromImage(...), std::move(...)), a
# size and a format, or nothing, it reads none; a function's declaration (parameters written
# with their types) neither.
IMAGE_TYPES = r"(QImage|QPixmap|QIcon|QImageReader|QMovie|QSvgRenderer)"
IMAGE_MADE = re.compile(r"\b%s\b\s*(?:\w+\s*)?(?=[({])|\bnew\s+%s\s*(?=\()|<\s*%s\s*>\s*(?=\()"
                        % (IMAGE_TYPES, IMAGE_TYPES, IMAGE_TYPES))
NO_PATH = re.compile(r"^(QStringLiteral\s*\(\s*)?\":/|^&|::\s*from\w*\s*\(|^std\s*::\s*move\b|Format_|[sS]ize\b|^\d"
                     r"|^(const\s+)?[\w:<>]+\s*[*&]*\s+[*&]*\w+(\s*=.*)?$")


def image_made_from_file(code):
    """Whether the line makes an image (a pixmap, an icon, a reader, a movie) from a path."""
    for m in IMAGE_MADE.finditer(code):
        rest = code[m.end():]
        args = call_args("(" + rest[1:]) if rest.startswith("{") else call_args(rest)
        if not args or len(args) > 2 or any(NO_PATH.search(a) for a in args):
            continue
        # A second argument is the format's name ("PNG"), or an SVG renderer's parent; a pixmap's
        # width and height are none.
        svg = (m.group(1) or m.group(2) or m.group(3)) == "QSvgRenderer"
        if len(args) == 2 and not svg and not re.match(r'^("|nullptr\b|NULL\b|0$)', args[1]):
            continue
        return True
    return False


# A device's open, whose mode may be held in a variable.
MEMBER_OPEN = re.compile(r"(\.|->)\s*open\s*\(")
DEVICES = re.compile(r"\b(QFile|QFileDevice|QIODevice|QSaveFile)\b")


def reads_otherwise(path):
    """The first line (1-based) and text of a read without an open of its own, or of a
    device's open with its mode in a variable (in a file that names a file device), or None."""
    lines = list(code_lines(path))
    whole = "\n".join(code for _, code, _ in lines)
    # A class's members are declared in its header: a member read may name one of those.
    header = os.path.splitext(path)[0] + ".h"
    declared = whole
    if header != path and os.path.isfile(header):
        declared += "\n" + "\n".join(code for _, code, _ in code_lines(header))
    members = member_reads(declared)
    # A name the file gives std::filesystem (`namespace stdfs = std::filesystem;`).
    aliases = re.findall(r"\bnamespace\s+(\w+)\s*=\s*(?:::\s*)?std\s*::\s*filesystem\s*;", whole)
    fs_alias = re.compile(r"\b(%s)\s*::\s*copy(_file)?\s*\(" % "|".join(aliases)) if aliases else None
    devices = bool(DEVICES.search(whole))
    for i, (n, code, line) in enumerate(lines):
        if (any(p.search(code) for p in OTHER_READS) or image_made_from_file(code)
                or (fs_alias and fs_alias.search(code))):
            return n, line.strip()
        for call, spared in members:
            m = call.search(code)
            if m and not (spared and spared.search(code[m.end():])):
                return n, line.strip()
        m = MEMBER_OPEN.search(code) if devices else None
        if m:
            call = " ".join([code[m.start():]] + [c for _, c, _ in lines[i + 1:i + 6]])
            if call_reads_unstated(call):
                return n, line.strip()
    return None


def reads_any(path):
    """The first read that reads_file or reads_otherwise finds, or None."""
    found = [hit for hit in (reads_file(path), reads_otherwise(path)) if hit]
    return min(found) if found else None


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
    return None


def check(root, list_path):
    return check_against_list(scan_tree(root, SCOPES, CPP, OWN, reads_any), list_path,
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


def self_test_spellings():
    """The spellings of a read that show no open mode: each file of the made-up tree reads (True)
    or not (False)."""
    cases = {
        "app/a/zero.cpp": ("const int fd = ::open(path, 0);\n", True),
        "app/a/variable.cpp": ("const int fd = ::open(path.c_str(), flags);\n", True),
        "app/a/spread.cpp": ("const int fd = ::open(path,\n    a_flags | O_CLOEXEC);\n", True),
        "app/a/no_access.cpp": ("const int fd = ::open(p, O_CLOEXEC | O_NOFOLLOW);\n", True),
        "app/a/at.cpp": ("int fd = openat(dir, name, how);\n", True),
        "app/a/write_one.cpp": ("int fd = ::open(p, 1);\nint g = ::open(q, O_WRONLY | O_CREAT, 0600);\n", False),
        "app/a/path_only.cpp": ("int fd = ::open(p, O_PATH | O_CLOEXEC);\n", False),
        "app/a/mode.cpp": ("QFile f(path);\nif (!f.open(mode))\n    return;\n", True),
        "app/a/socket.cpp": ("m_socket->open(request);\n", False),
        "app/a/temporary.cpp": ("QFile::remove(old);\nQTemporaryFile tmp;\ntmp.open();\n", False),
        "app/a/own_method.cpp": ("if (open(v.toString(), &token))\n    return;\n", False),
        "app/a/copy.cpp": ("QFile::copy(from, to);\n", True),
        "app/a/member_copy.cpp": ("QFile source(from);\nok = source.copy(to);\n", True),
        "app/a/image_copy.cpp": ("QImage part = image.copy(rect);\n", False),
        "app/a/fs_copy.cpp": ("if (!fs::copy_file(source, target, ec))\n", True),
        "app/a/std_copy.cpp": ("std::filesystem::copy(from, to, ec);\n", True),
        "app/a/ini.cpp": ("QSettings probe(path, QSettings::IniFormat);\n", True),
        "app/a/native.cpp": ("QSettings native;\n", True),
        "app/a/temporary_settings.cpp": ("QSettings().setValue(key, on);\n", True),
        "app/a/made.cpp": ("Foo::Foo() : m_settings(new QSettings(this)) {}\n", True),
        "app/a/settings_used.cpp": ("void f(QSettings* s, QSettings& t) { if (s->status() == QSettings::NoError) {} }\n", False),
        "app/a/translator.cpp": ("Foo::Foo() : m_translator(new QTranslator(this)) {}\n"
                                 "void Foo::f() { m_translator->load(name, folder); }\n", True),
        "app/a/translator_spared.cpp": ("QTranslator tr;\ntr.load(QStringLiteral(\":/i18n/a\"));\n"
                                        "tr.load(reinterpret_cast<const uchar*>(b.constData()), b.size());\n"
                                        "image.load(path);\n", False),
        "app/a/font.cpp": ("QFontDatabase::addApplicationFont(path);\n", True),
        "app/a/font_resource.cpp": ("QFontDatabase::addApplicationFont(QStringLiteral(\":/fonts/a.ttf\"));\n", False),
        # A comment's marks inside a string are text: the code after them is read.
        "app/a/accept.cpp": ("h.insert(\"Accept\", \"*/*\");\nFILE* f = std::fopen(path, \"r\");\n", True),
        "app/a/url.cpp": ("const QString u = \"http://h\"; QFile f(p); f.open(QIODevice::ReadOnly);\n", True),
        "app/a/qt6_mode.cpp": ("QFile f(path);\nif (!f.open(QIODeviceBase::ReadOnly))\n    return;\n", True),
        "app/a/wide.cpp": ("std::wifstream in(path);\n", True),
        "app/a/fstream.cpp": ("using namespace std;\nfstream io(path);\n", True),
        "app/a/ofstream.cpp": ("#include <fstream>\nstd::ofstream out(path);\n", False),
        "app/a/fopen_write.cpp": ("FILE* f = std::fopen(path, \"wb\");\nFILE* g = fopen(p, \"a\");\n", False),
        "app/a/fopen_update.cpp": ("FILE* f = std::fopen(path, \"w+\");\n", True),
        "app/a/fs_alias.cpp": ("namespace stdfs = std::filesystem;\nstdfs::copy_file(from, to, ec);\n", True),
        "app/a/image_reader.cpp": ("QImageReader reader(path);\n", True),
        "app/a/image_load.cpp": ("QImage source;\nif (!source.load(path))\n    return;\n", True),
        "app/a/image_member.h": ("class A {\n    QPixmap m_pixmap;\n};\n", False),
        "app/a/image_member.cpp": ("void A::f() { m_pixmap.load(m_path); }\n", True),
        "app/a/image_made.cpp": ("QImage img(path, \"PNG\");\n", True),
        "app/a/image_new.cpp": ("auto r = std::make_unique<QImageReader>(path);\n", True),
        "app/a/image_probe.cpp": ("const QByteArray f = QImageReader::imageFormat(path);\n", True),
        "app/a/open64.cpp": ("const int fd = open64(path, O_RDONLY);\n", True),
        "app/a/openat64.cpp": ("int fd = ::openat64(dir, name,\n    O_RDONLY | O_CLOEXEC);\n", True),
        "app/a/fopen64.cpp": ("FILE* f = fopen64(path, \"rb\");\nFILE* g = fopen64(p, \"wb\");\n", True),
        "app/a/write64.cpp": ("int fd = open64(p, O_WRONLY | O_CREAT, 0600);\nFILE* g = fopen64(q, \"a\");\n", False),
        "app/a/svg.cpp": ("QSvgRenderer renderer(path);\n", True),
        "app/a/svg_new.cpp": ("auto* r = new QSvgRenderer(m_path, this);\n", True),
        "app/a/svg_load.cpp": ("QSvgRenderer svg;\nsvg.load(path);\n", True),
        "app/a/svg_resource.cpp": ("QSvgRenderer svg(QStringLiteral(\":/icons/a.svg\"));\nQSvgRenderer none;\n"
                                   "none.load(QStringLiteral(\":/icons/b.svg\"));\n", False),
        "app/a/icon_add.cpp": ("QIcon icon;\nicon.addFile(path, QSize(16, 16));\n", True),
        "app/a/icon_add_resource.cpp": ("QIcon icon;\nicon.addFile(QStringLiteral(\":/icons/a.png\"));\n", False),
        "app/a/rcc.cpp": ("QResource::registerResource(folder + \"/extra.rcc\");\n", True),
        "app/a/rcc_bytes.cpp": ("QResource::registerResource(reinterpret_cast<const uchar*>(data.constData()));\n", False),
        "app/a/icon.cpp": ("QIcon icon = name.isEmpty() ? QIcon() : QIcon(name);\n", True),
        "app/a/image_none.cpp": ("QImage dest(w + 2, h + 2, QImage::Format_ARGB32);\nQImage s_scaled(const QImage& image, int side);\n"
                                 "QImage image() const;\nQPixmap p = QPixmap(QPixmap::fromImage(img));\n"
                                 "QIcon i(QStringLiteral(\":/icons/a.png\"));\nQImageReader r(&buffer);\n"
                                 "QImage a;\na.loadFromData(bytes);\nQImage b(std::move(a));\n"
                                 "QImage scaled(const QSize& size) const;\nQPixmap pm(32, 32);\nQPixmap p2(w, h);\n"
                                 "QPixmap p3(iconSize);\nQIcon i2(m_pixmap.size());\n", False),
    }
    return verdict_of_cases(check, cases)


def main(argv):
    return run_check(argv, __doc__, check, os.path.join("cmake", "file_reads.txt"),
                     "every file read of app/ goes through the one reader or is in a listed file",
                     lambda: self_test() or self_test_spellings())


if __name__ == "__main__":
    sys.exit(main(sys.argv))
