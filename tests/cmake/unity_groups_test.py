#!/usr/bin/env python3
"""The grouping rules of cmake/unity_groups.py, on small source files written here.

A wrong group does not always fail to compile: a using-directive reaching a later file can
change which overload a call there picks. These cases pin the rules down."""
import os
import subprocess
import sys
import tempfile
import unittest

SCRIPT = os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', '..', 'cmake',
                      'unity_groups.py')


def run_groups(files, batch=8, mode='', headers=()):
    """files: [(name, text)] in source order (a name may hold a folder), headers: [(name, text)]
    written beside them but not sources; returns {name: group}."""
    with tempfile.TemporaryDirectory() as tmp:
        paths = []
        for name, text in list(headers) + list(files):
            path = os.path.join(tmp, name)
            os.makedirs(os.path.dirname(path), exist_ok=True)
            with open(path, 'w', encoding='utf-8') as f:
                f.write(text)
            if (name, text) in files:
                paths.append(path)
        requests = os.path.join(tmp, 'requests.txt')
        with open(requests, 'w', encoding='utf-8') as f:
            f.write(f'TARGET t {batch} {mode}'.rstrip() + '\n' + '\n'.join(paths) + '\n')
        out = subprocess.run([sys.executable, SCRIPT, requests], check=True,
                             capture_output=True, text=True).stdout
    groups = {}
    for line in out.splitlines():
        _, group, path = line.split(' ', 2)
        groups[os.path.relpath(path, tmp)] = int(group)
    return groups


def run_units(files, batch=8):
    """As run_groups, but {group: [names in the order its unit includes them]}."""
    units = {}
    for name, group in run_groups(files, batch).items():  # printed in the units' order
        units.setdefault(group, []).append(name)
    return units


class UnityGroupRules(unittest.TestCase):
    def test_private_names_keep_files_apart(self):
        cases = [
            ('static function', 'static int s_pick(int v) { return v; }\n'),
            ('unnamed namespace constant', 'namespace {\nconstexpr int kLimit = 3;\n}\n'),
            ('macro', '#define PICK(x) (x)\n'),
            ('file-scope alias', 'using Bytes = int;\n'),
        ]
        for label, text in cases:
            with self.subTest(label):
                g = run_groups([('a.cpp', text), ('b.cpp', text), ('c.cpp', 'int c_only();\n')])
                self.assertNotEqual(g['a.cpp'], g['b.cpp'])
                self.assertEqual(g['a.cpp'], g['c.cpp'])

    def test_log_tag_does_not_keep_files_apart(self):
        g = run_groups([('a.cpp', '#define LOG_TAG "a"\n'), ('b.cpp', '#define LOG_TAG "b"\n')])
        self.assertEqual(g['a.cpp'], g['b.cpp'])

    def test_using_lines_reach_only_files_that_have_them(self):
        plain = 'int plain();\n'
        using = 'using namespace widgets;\n'
        both = using + 'using namespace gadgets;\n'
        # A file without the directive may share a unit only ahead of the file that has it.
        self.assertEqual(run_units([('a.cpp', using), ('b.cpp', plain)]), {0: ['b.cpp', 'a.cpp']})
        # Before it, or with the same line itself, it is unaffected.
        files = [('a.cpp', plain), ('b.cpp', using), ('c.cpp', using + 'int c();\n')]
        self.assertEqual(run_units(files), {0: ['a.cpp', 'b.cpp', 'c.cpp']})
        # Nested sets go from the smallest to the largest, whatever the source order.
        self.assertEqual(run_units([('a.cpp', both), ('b.cpp', using), ('c.cpp', plain)]),
                         {0: ['c.cpp', 'b.cpp', 'a.cpp']})
        # Two files with other lines each would see the other's, in either order.
        g = run_groups([('a.cpp', using), ('b.cpp', 'using namespace gadgets;\n')])
        self.assertNotEqual(g['a.cpp'], g['b.cpp'])
        gadgets = 'using namespace gadgets;\n'
        g = run_groups([('a.cpp', plain), ('b.cpp', using), ('c.cpp', gadgets)])
        self.assertNotEqual(g['b.cpp'], g['c.cpp'])
        # In every unit, each file has every line of the files before it.
        files = [('a.cpp', both), ('b.cpp', plain), ('c.cpp', using), ('d.cpp', gadgets),
                 ('e.cpp', plain + 'int e();\n'), ('f.cpp', both + 'int f();\n')]
        text = dict(files)
        for unit in run_units(files).values():
            for before, after in zip(unit, unit[1:]):
                lines = lambda name: {l for l in text[name].split('\n') if l.startswith('using')}
                self.assertLessEqual(lines(before), lines(after), unit)

    def test_a_function_defined_for_its_header(self):
        header = [('thing.h', 'int zyr_thing(int v);\nint zyr_other(int v);\n')]
        defines = '#include "thing.h"\nint zyr_thing(int v) { return v; }\n'
        # The file that gives the header's function its body and a file that calls it through
        # the header share a unit.
        calls = '#include "thing.h"\nint b() { return zyr_thing(1); }\n'
        g = run_groups([('a.cpp', defines), ('b.cpp', calls)], headers=header)
        self.assertEqual(g['a.cpp'], g['b.cpp'])
        # A file's own name like one the header declares stays apart from the files that include
        # it, before or after them; so does a second definition.
        own = 'static int zyr_other(long v) { return 1; }\n'
        for files in ([('a.cpp', defines), ('c.cpp', own)], [('c.cpp', own), ('a.cpp', defines)],
                      [('a.cpp', defines), ('d.cpp', defines)]):
            with self.subTest([name for name, _ in files]):
                g = run_groups(files, headers=header)
                self.assertNotEqual(g[files[0][0]], g[files[1][0]])

    def test_one_name_defined_by_two_headers(self):
        headers = [('one.h', 'inline int coins(int v) { return v; }\nint shared(int v);\n'),
                   ('two.h', 'inline int coins(int v) { return 2 * v; }\nint shared(int v);\n'),
                   ('fwd.h', 'class Book;\n'), ('book.h', 'class Book {\n  int n;\n};\n')]
        g = run_groups([('a.cpp', '#include "one.h"\n'), ('b.cpp', '#include "two.h"\n'),
                        ('c.cpp', '#include "one.h"\nint c();\n')], headers=headers)
        self.assertNotEqual(g['a.cpp'], g['b.cpp'])
        self.assertEqual(g['a.cpp'], g['c.cpp'])
        # A name only declared again elsewhere (a function's declaration, a class declared
        # ahead of its definition) is one entity.
        g = run_groups([('a.cpp', '#include "fwd.h"\n'), ('b.cpp', '#include "book.h"\n')],
                       headers=headers)
        self.assertEqual(g['a.cpp'], g['b.cpp'])

    def test_shadowed_names_keep_files_apart_unless_the_target_has_no_shadow_warning(self):
        files = [('a.cpp', 'namespace {\nconstexpr int R = 4091;\n}\nint a() { return R; }\n'),
                 ('b.cpp', 'int b(int R) { return R; }\n'),
                 ('c.cpp', 'int c(int r) { return r; }\n')]
        g = run_groups(files)
        self.assertNotEqual(g['a.cpp'], g['b.cpp'])
        self.assertEqual(g['a.cpp'], g['c.cpp'])
        g = run_groups(files, mode='no-shadow')
        self.assertEqual(len(set(g.values())), 1)

    def test_alone_marker_and_batch(self):
        g = run_groups([('a.cpp', '// unity: alone\nint a();\n'), ('b.cpp', 'int b();\n'),
                        ('c.cpp', 'int c();\n'), ('d.cpp', 'int d();\n')], batch=2)
        self.assertEqual(g['a.cpp'], -1)
        self.assertEqual(g['b.cpp'], g['c.cpp'])
        self.assertNotEqual(g['c.cpp'], g['d.cpp'])

    def test_by_folder_keeps_each_group_to_one_folder(self):
        files = [('a/x.cpp', 'int x();\n'), ('b/y.cpp', 'int y();\n'), ('a/z.cpp', 'int z();\n')]
        g = run_groups(files, mode='by-folder')
        self.assertEqual(g['a/x.cpp'], g['a/z.cpp'])
        self.assertNotEqual(g['a/x.cpp'], g['b/y.cpp'])
        # Without it the three share one group.
        self.assertEqual(len(set(run_groups(files).values())), 1)


if __name__ == '__main__':
    unittest.main()
