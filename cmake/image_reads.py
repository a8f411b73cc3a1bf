"""The image spellings of a file read, for check_file_reads.py.

The toolkit's image classes open a file by its name themselves, blocking on a FIFO and reading
a device to its end: QImageReader(path) and setFileName(path), QImageReader::imageFormat(path),
QImage(path) and QPixmap(path) (QBitmap, QIcon, QMovie, QPicture the same), and load(path) or
addFile(path) on one of them. An image read from a disk goes through app/core/zyr_image_file.h
(the one reader, then decoded from memory). What reads no file passes: a device or buffer handed
over (QImageReader(&buffer)), bytes (QImage::fromData, loadFromData), a picture made in memory
(QImage(width, height, format), QPixmap(size, ...)), a copy (QIcon(QPixmap::fromImage(...))), a
resource compiled in (QIcon(QStringLiteral(":/icons/...")).
"""
import os
import re
import tempfile

from list_check_support import verdict, write_tree

CLASSES = r"(?:QImageReader|QImage|QPixmap|QBitmap|QIcon|QMovie|QPicture)"
# A construction: "QImage(", "QImage image(", "new QImageReader(", "QImage image{".
CONSTRUCT = re.compile(r"\b" + CLASSES + r"\s*(?:[A-Za-z_]\w*\s*)?[({]")
# A declared name of one of the classes (a local, a member, a parameter).
DECLARED = re.compile(r"\b" + CLASSES + r"\b\s*[*&]?\s*([A-Za-z_]\w*)\s*[;,)=({]")
MEMBER_READ = r"\b%s\s*(?:\.|->)\s*(?:load|setFileName|addFile)\s*\("
STATIC_READ = re.compile(r"\bQImageReader\s*::\s*imageFormat\s*\(")
STRING = re.compile(r'^(?:QStringLiteral|QLatin1String|QLatin1StringView|QString::fromLatin1|QString::fromUtf8|u)?'
                    r'\s*\(?\s*u?"([^"]*)"')


def _arguments(text, start):
    """The top-level arguments of the call whose bracket opens at text[start], or None when the
    call runs past the text."""
    close = {"(": ")", "{": "}"}[text[start]]
    depth, args, cur = 0, [], ""
    i = start
    in_string = False
    while i < len(text):
        c = text[i]
        if in_string:
            cur += c
            if c == "\\" and i + 1 < len(text):
                cur += text[i + 1]
                i += 1
            elif c == '"':
                in_string = False
        elif c == '"':
            in_string = True
            cur += c
        elif c in "([{":
            depth += 1
            if depth > 1:
                cur += c
        elif c in ")]}":
            depth -= 1
            if depth == 0:
                if c != close:
                    return None
                if cur.strip():
                    args.append(cur.strip())
                return args
            cur += c
        elif c == "," and depth == 1:
            args.append(cur.strip())
            cur = ""
        else:
            cur += c
        i += 1
    return None


def _names_a_file(arg):
    """Whether a lone argument may be a file's name: not a device handed over, not bytes or a
    picture in memory, not a resource compiled in, not a number or a size."""
    if not arg or arg.startswith("&") or arg.startswith("{"):
        return False
    literal = STRING.match(arg)
    if literal:
        return not literal.group(1).startswith((":/", "qrc:"))
    if re.match(r"^[\d.]+$", arg) or re.match(r"^(?:QSize|QSizeF)\b", arg):
        return False
    # A parameter of a declaration ("const QString& path"), not an argument.
    if re.match(r"^(?:const\s+)?[\w:<>]+\s*[&*]*\s+[&*]*\w+(?:\s*=.*)?$", arg):
        return False
    if re.search(r"::\s*(?:fromImage|fromData|fromTheme|fromStdString)\b|\bloadFromData\b", arg):
        return False
    return True


def _construction_reads(args):
    if args is None or not args:
        return False
    if len(args) == 1:
        return _names_a_file(args[0])
    if len(args) == 2:
        # (name, format): the format a text or nullptr; (size or width, height or format) is none.
        second = args[1]
        return _names_a_file(args[0]) and (STRING.match(second) is not None or second == "nullptr")
    return False


def reads_image(lines):
    """The first (line number, line) of lines ((number, code, line) as code_lines gives them)
    that reads an image file by its name, or None."""
    lines = list(lines)
    declared = set()
    for _, code, _ in lines:
        declared.update(m.group(1) for m in DECLARED.finditer(code))
    members = [re.compile(MEMBER_READ % re.escape(name)) for name in sorted(declared)]
    for i, (n, code, line) in enumerate(lines):
        # A call may run over the next lines.
        text = code + " " + " ".join(c for _, c, _ in lines[i + 1:i + 4])
        for m in CONSTRUCT.finditer(code):
            if _construction_reads(_arguments(text, m.end() - 1)):
                return n, line.strip()
        for m in STATIC_READ.finditer(code):
            args = _arguments(text, m.end() - 1)
            if args and _names_a_file(args[0]):
                return n, line.strip()
        if any(p.search(code) for p in members):
            return n, line.strip()
    return None


# The made-up files of the self-test: path -> (text, reported).
SELF_TEST = {
    "app/ui/reader.cpp": ("QImageReader reader(path);\nreader.read();\n", True),
    "app/ui/reader_new.cpp": ("auto* r = new QImageReader(\n    imagePath, \"PNG\");\n", True),
    "app/ui/reader_name.cpp": ("QImageReader reader;\nreader.setFileName(path);\n", True),
    "app/ui/format.cpp": ("const QByteArray f = QImageReader::imageFormat(path);\n", True),
    "app/ui/load.cpp": ("QImage source;\nif (!source.load(path))\n    return;\n", True),
    "app/ui/member.cpp": ("QPixmap m_icon;\nvoid f() { m_icon.load(m_path); }\n", True),
    "app/ui/construct.cpp": ("const QImage image(fileName);\n", True),
    "app/ui/temporary.cpp": ("return QPixmap(path).scaled(16, 16);\n", True),
    "app/ui/icon.cpp": ("QIcon icon = custom.isEmpty() ? QIcon() : QIcon(custom);\n", True),
    "app/ui/icon_add.cpp": ("QIcon icon;\nicon.addFile(path);\n", True),
    "app/ui/movie.cpp": ("QMovie movie(gifPath);\n", True),
    "app/ui/buffer.cpp": ("QBuffer buffer(&bytes);\nQImageReader reader(&buffer);\nreader.read();\n", False),
    "app/ui/bytes.cpp": ("const QImage image = QImage::fromData(bytes);\nQPixmap p;\np.loadFromData(bytes);\n", False),
    "app/ui/made.cpp": ("QImage dest(w + 2, h + 2, QImage::Format_ARGB32);\nQImage blank;\nQPixmap pm(QSize(4, 4));\n"
                        "QImage copy = QImage();\n", False),
    "app/ui/resource.cpp": ("setWindowIcon(QIcon(QStringLiteral(\":/icons/app.ico\")));\n"
                            "QIcon fallback(\":/icons/app_icon.png\");\n", False),
    "app/ui/from_image.cpp": ("return QIcon(QPixmap::fromImage(read.image));\n", False),
    "app/ui/comment.cpp": ("// QImage::load(path) would block\n/* QImageReader reader(path); */\nint x;\n", False),
    "app/ui/other_load.cpp": ("QTranslator t;\nt.load(name);\nstd::atomic<int> a;\na.load();\n", False),
    "app/ui/declared.h": ("QImage scaledImage(const QSize& size) const;\nQImage image() const { return m_image; }\n"
                          "QImage requestImage(const QString& id, QSize* size, const QSize& requested) override;\n",
                          False),
}


def self_test(check):
    """The check (check(root, list_path) -> faults) on the made-up files above: 0 when each is
    reported as expected."""
    with tempfile.TemporaryDirectory() as root:
        list_path = write_tree(root, {rel: text for rel, (text, _) in SELF_TEST.items()}, "# made up\n")
        errors = check(root, list_path)
        want = [(rel, reported) for rel, (_, reported) in sorted(SELF_TEST.items())]
        count = sum(1 for _, reported in want if reported)
        return verdict(errors, want, count, lambda e, rel: e.startswith(rel + ":"))
