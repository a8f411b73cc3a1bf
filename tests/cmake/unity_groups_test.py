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


def run_groups(files, batch=8, mode=''):
    """files: [(name, text)] in source order (a name may hold a folder); returns {name: group}."""
    with tempfile.TemporaryDirectory() as tmp:
        paths = []
        for name, text in files:
            path = os.path.join(tmp, name)
            os.makedirs(os.path.dirname(path), exist_ok=True)
            with open(path, 'w', encoding='utf-8') as f:
                f.write(text)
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
        # A file after one with the directive would see it: not grouped.
        g = run_groups([('a.cpp', using), ('b.cpp', plain)])
        self.assertNotEqual(g['a.cpp'], g['b.cpp'])
        # Before it, or with the same line itself, it is unaffected.
        g = run_groups([('a.cpp', plain), ('b.cpp', using), ('c.cpp', using + 'int c();\n')])
        self.assertEqual(len(set(g.values())), 1)
        # A later file with other lines would see the earlier file's.
        g = run_groups([('a.cpp', using), ('b.cpp', 'using namespace gadgets;\n')])
        self.assertNotEqual(g['a.cpp'], g['b.cpp'])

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
