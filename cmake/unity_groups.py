#!/usr/bin/env python3
"""Splits the sources of each target (libraries, test executables) into unity groups.

Usage: unity_groups.py REQUESTS   where REQUESTS holds, for each target, a line
"TARGET name batch [by-folder] [no-shadow]" and then one source file per line;
prints "name GROUP FILE" lines
(GROUP -1: built alone). All targets are grouped in one run: the configure step calls it once
(starting the interpreter once per target made up most of the configure time).

Files of one group are compiled as one unit, so names private to a file (an unnamed
namespace, a static function, a macro, a file-scope alias) must not repeat within a group.
The scan below reads such names at file scope; two files sharing one never meet in a group,
nor does a file's name meet the same name declared by a header another file of the group
includes, nor do two files whose headers give one name two definitions (each in a header of
its own). A name a file defines that a header it includes declares too is that header's
declaration given its body (a layer's function defined in its own file): another file that
includes the header meets the same entity, so only a second definition keeps the two apart
(any other file's own use of the name still meets the header's declaration in the first
file's header names).
A file that starts with the line "// unity: alone" is always built on its own. The log's
LOG_TAG, which every SDK file defines for itself, is no such name: the unit undefines it before
each file (cmake/ZyrUnity.cmake).
A file-scope "using namespace N;" (or "using N::name;") reaches every file after it in the
unit, where it could change what an unqualified name means: a file must have every such line
of the files before it in its unit. A group holds files whose sets of such lines are nested in
one another (none, then N, then N and M...), and its unit includes them from the smallest set
to the largest, in the target's source order among equal sets (the order printed here).
A unit compiled with -Wshadow warns where a file's local or parameter takes the name of
another file's file-scope variable before it: unless the target says "no-shadow" (the test
units compile without that warning), a file's private variables must not appear at all in
another file of its group.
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
_TYPE_HEAD = re.compile(r'^(?:template\s*<[^>]*>\s*)?(?:struct|class|union|enum(?:\s+class)?)\s+\w+'
                        r'\s*(?:final\s*)?(?::|\{|$)')
_ALIAS = re.compile(r'^using\s+(\w+)\s*=')
_MACRO = re.compile(r'^\s*#\s*define\s+(\w+)')
_DECL = re.compile(r'^(?:(?:static|inline|constexpr|const|thread_local|extern)\s+)*'
                   r'[\w:<>,\*&\s]+?[\s\*&](\w+)\s*(\(|=|\{|\[|;)')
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
    return _scan(path)[0]


@functools.lru_cache(maxsize=None)
def file_variables(path):
    """The file-scope variables among PATH's names (what a local of another file can shadow)."""
    return _scan(path)[1]


@functools.lru_cache(maxsize=None)
def file_definitions(path):
    """PATH's names given a body or a value there (not a line that only declares one)."""
    return _scan(path)[2]


@functools.lru_cache(maxsize=None)
def _scan(path):
    raw = open(path, encoding='utf-8', errors='replace').read()
    if raw.startswith('// unity: alone'):
        return None, None, None
    text = _text(raw)
    names = set()
    variables = set()
    bodies = set()
    for line in text.split('\n'):
        m = _MACRO.match(line)
        if m:
            if m.group(1) not in _RESET_MACROS:
                names.add('#' + m.group(1))
                bodies.add('#' + m.group(1))
            continue
        # File scope: not indented, not a closing brace or directive.
        # Opening a named namespace declares nothing of the file's own: files reopen it freely.
        if not line or line[0] in ' \t}#' or line.startswith(('using namespace', 'namespace')):
            continue
        for rx in (_TYPE, _ALIAS, _DECL):
            m = rx.match(line)
            if m:
                if m.group(1) not in _KEYWORDS and not m.group(1).startswith('__'):
                    names.add(m.group(1))
                    if rx is _DECL and m.group(2) != '(':
                        variables.add(m.group(1))
                # "constexpr int a = 1, b{2};" declares b too.
                more = _MORE.findall(line)
                names.update(more)
                if rx is _DECL and m.group(2) != '(':
                    variables.update(more)
                # A class's head, a variable given its value, a function with its body opening on
                # the line ("class A;" or "int f(int v);" only declares what another header may
                # declare again).
                if m.group(1).startswith('__'):
                    pass
                elif rx is _TYPE and _TYPE_HEAD.match(line) \
                        or rx is _DECL and (m.group(2) in '={[' or '{' in line):
                    bodies.add(m.group(1))
                    bodies.update(more)
                break
    return names, frozenset(variables), frozenset(bodies)


_WORD = re.compile(r'[A-Za-z_]\w*')


@functools.lru_cache(maxsize=None)
def file_words(path):
    """Every identifier of PATH's code (comments and strings left out)."""
    raw = open(path, encoding='utf-8', errors='replace').read()
    return frozenset(_WORD.findall(_text(raw)))


def header_sources(path, roots):
    """{name: the project headers PATH includes that declare it at file scope}."""
    found = {}
    text = open(path, encoding='utf-8', errors='replace').read()
    for inc in _INCLUDE.findall(text):
        for root in [os.path.dirname(path)] + roots:
            candidate = os.path.join(root, inc)
            if os.path.isfile(candidate):
                header = os.path.realpath(candidate)
                for n in private_names(candidate) or ():
                    found.setdefault(n, set()).add(header)
                for n in file_definitions(candidate) or ():
                    found[n].add(header + ' defines')
                break
    return found


def _defined_apart(declared, taken_by, names):
    """True when one of NAMES is defined by two headers, one of which a side lacks."""
    for n in names:
        mine, theirs = declared[n], taken_by[n]
        defs = {h for h in mine | theirs if h.endswith(' defines')}
        if len(defs) > 1 and not (defs <= mine and defs <= theirs):
            return True
    return False


def _nested(sets, usings):
    """True when USINGS and every set of SETS hold one another one way or the other."""
    return all(u <= usings or usings <= u for u in sets)


def group(name, batch, paths, roots, out, by_folder=False, shadow=True):
    # [[names defined, those of them private, header names, using sets, files, identifiers
    # used, private variables]], a file being (place in the target, path, its using lines)
    groups = []
    for place, path in enumerate(paths):
        own = private_names(path)
        if own is None:
            out.append(f'{name} -1 {path}')
            continue
        # A name a file defines must not meet the same name from another file, nor (unless its
        # own headers declare it) from a header another file includes; two files including
        # one header is fine.
        declared = header_sources(path, roots)
        headers = set(declared)
        private = own - headers
        # With -Wshadow, neither file may use the other's private variables (empty sets without).
        words = file_words(path) if shadow else frozenset()
        plain = file_variables(path) & private if shadow else set()
        usings = file_usings(path)
        for entry in groups:
            (taken, taken_private, taken_headers, sets, files, taken_words, taken_plain,
             taken_by) = entry
            if by_folder and os.path.dirname(files[0][1]) != os.path.dirname(path):
                continue
            if len(files) < batch and not (taken & own) and not (taken_private & headers) \
                    and not (taken_headers & private) and _nested(sets, usings) \
                    and not (taken_plain & words) and not (taken_words & plain) \
                    and not _defined_apart(declared, taken_by, headers & taken_headers):
                taken |= own
                taken_private |= private
                taken_headers |= headers
                taken_words |= words
                taken_plain |= plain
                for n, by in declared.items():
                    taken_by.setdefault(n, set()).update(by)
                sets.append(usings)
                files.append((place, path, usings))
                break
        else:
            groups.append([set(own), set(private), set(headers), [usings], [(place, path, usings)],
                           set(words), set(plain), {n: set(by) for n, by in declared.items()}])
    for index, entry in enumerate(groups):
        for _, path, _ in sorted(entry[4], key=lambda f: (len(f[2]), f[0])):
            out.append(f'{name} {index} {path}')


def main():
    roots = [r for r in os.environ.get('ZYR_UNITY_INCLUDE_ROOTS', '').split(os.pathsep) if r]
    requests = []  # [(name, batch, by folder, [files])]
    for line in open(sys.argv[1], encoding='utf-8').read().split('\n'):
        if line.startswith('TARGET '):
            _, name, batch, *mode = line.split()
            requests.append((name, int(batch), 'by-folder' in mode, 'no-shadow' not in mode, []))
        elif line:
            requests[-1][4].append(line)
    out = []
    for name, batch, by_folder, shadow, paths in requests:
        group(name, batch, paths, roots, out, by_folder, shadow)
    print('\n'.join(out))


if __name__ == '__main__':
    main()
