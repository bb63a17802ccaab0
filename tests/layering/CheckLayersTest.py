#!/usr/bin/env python3
"""Cases for scripts/check-layers.py: each builds a small src/ tree in a temporary folder, runs the
script over it and checks the exit status and the message naming the file, the line and the rooms."""
import os
import subprocess
import sys
import tempfile
import unittest

SCRIPT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "scripts", "check-layers.py")

# (what, {path below src: text}, expected messages; empty: the tree passes)
CASES = [
    ("own room and lower rooms",
     {"search/Search.cpp": '#include "search/Search.h"\n#include "base/Errors.h"\n#include "text/CharTables.h"\n',
      "search/Search.h": "", "base/Errors.h": "", "text/CharTables.h": ""},
     []),
    ("a header beside the file, outside any room path",
     {"search/regex/KwixelRegex.c": '#include "KwixelRegex.h"\n#include <regex.c>\n',
      "search/regex/KwixelRegex.h": ""},
     []),
    ("standard and system headers, lower-case q included",
     {"corpus/BufStream.cpp": "#include <queue>\n#include <unicode/ucnv.h>\n#include <sys/stat.h>\n"},
     []),
    ("the UI and the CLI may include anything",
     {"search/ui/SearchDlg.cpp": '#include <QDialog>\n#include "app/Program.h"\n',
      "widgets/StringsView.cpp": "#include <QWidget>\n",
      "cli/main.cpp": '#include "app/Program.h"\n'},
     []),
    ("an upward include",
     {"search/Search.cpp": '// the driver\n#include "app/Program.h"\n'},
     ['src/search/Search.cpp:2: room search includes "app/Program.h" of the higher room app']),
    ("an upward include written with spaces",
     {"platform/Folders.h": '#pragma once\n  #  include "corpus/CorpusRegistry.h"\n'},
     ['src/platform/Folders.h:2: room platform includes "corpus/CorpusRegistry.h" of the higher room corpus']),
    ("Qt headers",
     {"text/Language.cpp": "#include <QString>\n#include <QtCore/QStringList>\n"},
     ["src/text/Language.cpp:1: room text includes the Qt header <QString>",
      "src/text/Language.cpp:2: room text includes the Qt header <QtCore/QStringList>"]),
    ("a UI header from the core",
     {"tags/TagInformation.cpp": '#include "concordance/ui/ConcordanceForm.h"\n#include "widgets/StringsView.h"\n'},
     ['src/tags/TagInformation.cpp:1: room tags includes the user-interface header "concordance/ui/ConcordanceForm.h"',
      'src/tags/TagInformation.cpp:2: room tags includes the user-interface header "widgets/StringsView.h"']),
    ("a header of a folder that is not a room",
     {"corpus/BufStream.cpp": '#include "extras/Helpers.h"\n'},
     ['src/corpus/BufStream.cpp:1: room corpus includes "extras/Helpers.h" of extras, which is not a room']),
    ("a core file in a folder that is not a room",
     {"extras/Helpers.cpp": "#include <string>\n"},
     ["src/extras/Helpers.cpp: room extras is not in the list of rooms"]),
]


def run_check(files):
    with tempfile.TemporaryDirectory() as root:
        src = os.path.join(root, "src")
        for path, text in files.items():
            full = os.path.join(src, path)
            os.makedirs(os.path.dirname(full), exist_ok=True)
            with open(full, "w", encoding="utf-8") as f:
                f.write(text)
        result = subprocess.run([sys.executable, SCRIPT, src], capture_output=True, text=True)
        return result.returncode, result.stdout.splitlines()


class CheckLayersTest(unittest.TestCase):
    def test_cases(self):
        for what, files, expected in CASES:
            with self.subTest(what):
                status, lines = run_check(files)
                self.assertEqual(status, 1 if expected else 0, lines)
                self.assertEqual(len(lines), len(expected), lines)
                for line, start in zip(lines, expected):
                    self.assertTrue(line.startswith(start), f"{line!r} does not start with {start!r}")

    def test_higher_room_message_lists_the_order(self):
        # The message shows the whole order, bottom to top, so the reader sees where each room sits.
        _, lines = run_check({"base/Errors.h": '#include "app/Program.h"\n'})
        order = lines[0][lines[0].index("(") + 1:lines[0].rindex(")")].split(" < ")
        self.assertEqual(order[0], "base")
        self.assertEqual(order[-1], "app")
        self.assertLess(order.index("corpus"), order.index("search"))
        self.assertLess(order.index("search"), order.index("concordance"))


if __name__ == "__main__":
    unittest.main()
