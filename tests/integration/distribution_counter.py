#!/usr/bin/env python3
"""An independent count of the distribution table for the distribution tests, written from line
numbers rather than offsets.

Arguments: a folder of texts, a word and a step in percent. The files are taken in name order as
one scope. A line ends at each LF (the sample corpus has no CR); a file's number of lines is its
number of line breaks plus one. The hits are the occurrences of the word as a whole word (the words
of freq_counter.py), in any case, and a hit's line is one more than the line breaks before it in
its file, plus the lines of the earlier files.

The scope's lines are cut into 100 // step slices; slice c ends after line round(L / n * c)
(Python's round: halves to even). A hit counts in the first slice whose last line is not before
the hit's line.

Prints the table lines: percent, last line and hits, separated by spaces.
"""
import bisect
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from freq_counter import DELIMITERS  # noqa: E402


def hit_starts(data, word):
    starts = []
    start = None
    for at in range(len(data) + 1):
        delimiter = at == len(data) or data[at] in DELIMITERS
        if delimiter:
            if start is not None and data[start:at].lower() == word:
                starts.append(start)
            start = None
        elif start is None:
            start = at
    return starts


def main():
    folder, word, step = sys.argv[1], sys.argv[2].encode().lower(), int(sys.argv[3])
    hit_lines = []
    total_lines = 0
    for name in sorted(os.listdir(folder)):
        with open(os.path.join(folder, name), 'rb') as text:
            data = text.read()
        breaks = [at for at, byte in enumerate(data) if byte == 10]
        for start in hit_starts(data, word):
            hit_lines.append(total_lines + bisect.bisect_left(breaks, start) + 1)
        total_lines += len(breaks) + 1
    count = 100 // step
    last_lines = [round(total_lines / count * c) for c in range(1, count + 1)]
    hits = [0] * count
    for line in hit_lines:
        hits[bisect.bisect_left(last_lines, line)] += 1
    for c in range(count):
        print((c + 1) * step, last_lines[c], hits[c])


if __name__ == '__main__':
    main()
