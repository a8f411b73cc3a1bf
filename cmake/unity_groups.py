#!/usr/bin/env python3
"""Splits the sources of each target (libraries, test executables) into unity groups.

Usage: unity_groups.py REQUESTS   where REQUESTS holds, for each target, a line
"TARGET name batch" (or "TARGET name batch by-folder") and then one source file per line;
prints "name GROUP FILE" lines
(GROUP -1: built alone). All targets are grouped in one run: the configure step calls it once
(starting the interpreter once per target made up most of the configure time).

Files of one group are compiled as one unit, so names private to a file (an unnamed
namespace, a static function, a macro, a file-scope alias) must not repeat within a group.
The scan below reads such names at file scope; two files sharing one never meet in a group.
A file that starts with the line "// unity: alone" is always built on its own. The log's
LOG_TAG, which every SDK file defines for itself, is no such name: the unit undefines it before
each file (cmake/ZyrUnity.cmake).
A file-scope "using namespace N;" (or "using N::name;") reaches every file after it in the
unit, where it could change what an unqualified name means: a file joins a group only if it
has every such line of the files before it there (a unit includes its files in the target's
source order, the order in which they are grouped here).
With "by-folder" a group holds the files of one folder only: a node floor's library compiles
several rooms, each a folder, and the call check (tests/app/layering/check_node_calls.py)
tells a unit's room by the files it holds.
"""
import functools
import os
import re
import sys

_BLOCK_COMMENT = re.compile(r'/\*.*?\*/', re.S)
_LINE_COMMENT = re.compile(r'//.*')
_STRING = re.compile(r'"(?:\\.|[^"\\\n])*"')
_TYPE = re.compile(r'^(?:template\s*<[^>]*>\s*)?(?:struct|class|union|enum(?:\s+class)?)\s+(\w+)')
_ALIAS = re.compile(r'^using\s+(\w+)\s*=')
_MACRO = re.compile(r'^\s*#\s*define\s+(\w+)')
_DECL = re.compile(r'^(?:(?:static|inline|constexpr|const|thread_local|extern)\s+)*'
                   r'[\w:<>,\*&\s]+?[\s\*&](\w+)\s*(?:\(|=|\{|\[|;)')
_MORE = re.compile(r',\s*(\w+)\s*[={;,]')
_USING = re.compile(r'^using\s+(namespace\s+)?([\w:]+)\s*;')
_INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"', re.M)
_RESET_MACROS = {'LOG_TAG'}
_KEYWORDS = {'TEST', 'TEST_F', 'TEST_P', 'INSTANTIATE_TEST_SUITE_P', 'TYPED_TEST',
             'main', 'Q_OBJECT', 'namespace', 'return'}


def _text(raw):
    return _LINE_COMMENT.sub('', _BLOCK_COMMENT.sub('', _STRING.sub('""', raw)))


@functools.lru_cache(maxsize=None)
def file_usings(path):
    """The using-directives and -declarations at file scope (not indented) of PATH."""
    raw = open(path, encoding='utf-8', errors='replace').read()
    return frozenset(' '.join(filter(None, m.groups())) for m in
                     (_USING.match(line) for line in _text(raw).split('\n')) if m)


@functools.lru_cache(maxsize=None)
def private_names(path):
    raw = open(path, encoding='utf-8', errors='replace').read()
    if raw.startswith('// unity: alone'):
        return None
    text = _text(raw)
    names = set()
    for line in text.split('\n'):
        m = _MACRO.match(line)
        if m:
            if m.group(1) not in _RESET_MACROS:
                names.add('#' + m.group(1))
            continue
        # File scope: not indented, not a closing brace or directive.
        # Opening a named namespace declares nothing of the file's own: files reopen it freely.
        if not line or line[0] in ' \t}#' or line.startswith(('using namespace', 'namespace')):
            continue
        for rx in (_TYPE, _ALIAS, _DECL):
            m = rx.match(line)
            if m:
                if m.group(1) not in _KEYWORDS:
                    names.add(m.group(1))
                # "constexpr int a = 1, b{2};" declares b too.
                names.update(_MORE.findall(line))
                break
    return names


def header_names(path, roots):
    """Names declared at file scope by the project headers PATH includes."""
    names = set()
    text = open(path, encoding='utf-8', errors='replace').read()
    for inc in _INCLUDE.findall(text):
        for root in [os.path.dirname(path)] + roots:
            candidate = os.path.join(root, inc)
            if os.path.isfile(candidate):
                names |= private_names(candidate) or set()
                break
    return names


def group(name, batch, paths, roots, out, by_folder=False):
    groups = []  # [[own names, header names, using lines of the last file, files]]
    for path in paths:
        own = private_names(path)
        if own is None:
            out.append(f'{name} -1 {path}')
            continue
        # A name a file defines must not meet the same name from another file, nor from a
        # header another file includes; two files including one header is fine.
        headers = header_names(path, roots)
        usings = file_usings(path)
        for index, entry in enumerate(groups):
            taken, taken_headers, group_usings, files = entry
            if by_folder and os.path.dirname(files[0]) != os.path.dirname(path):
                continue
            if len(files) < batch and not (taken & own) and not (taken & headers) \
                    and not (taken_headers & own) and usings >= group_usings:
                taken |= own
                taken_headers |= headers
                entry[2] = usings
                files.append(path)
                out.append(f'{name} {index} {path}')
                break
        else:
            groups.append([set(own), set(headers), usings, [path]])
            out.append(f'{name} {len(groups) - 1} {path}')


def main():
    roots = [r for r in os.environ.get('ZYR_UNITY_INCLUDE_ROOTS', '').split(os.pathsep) if r]
    requests = []  # [(name, batch, by folder, [files])]
    for line in open(sys.argv[1], encoding='utf-8').read().split('\n'):
        if line.startswith('TARGET '):
            _, name, batch, *mode = line.split()
            requests.append((name, int(batch), mode == ['by-folder'], []))
        elif line:
            requests[-1][3].append(line)
    out = []
    for name, batch, by_folder, paths in requests:
        group(name, batch, paths, roots, out, by_folder)
    print('\n'.join(out))


if __name__ == '__main__':
    main()
