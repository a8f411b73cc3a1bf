"""What the layering checkers share: a made-up tree for their self-tests and the verdict on
what a self-test found."""
import contextlib
import os
import tempfile


@contextlib.contextmanager
def made_up_tree(files):
    """A temporary folder holding `files` ({relative path: text}); gone after the block."""
    with tempfile.TemporaryDirectory() as root:
        for rel, text in files.items():
            path = os.path.join(root, rel)
            os.makedirs(os.path.dirname(path), exist_ok=True)
            with open(path, "w", encoding="utf-8") as f:
                f.write(text)
        yield root


def self_test_verdict(found, expected_paths):
    """0 when the problems `found` ("path: why") name exactly `expected_paths`, else 1 (and
    the problems are printed)."""
    if sorted(p.split(":")[0] for p in found) != sorted(expected_paths):
        print("self-test failed:\n  " + "\n  ".join(found))
        return 1
    print("self-test passed")
    return 0
