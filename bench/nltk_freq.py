#!/usr/bin/env python3
"""Word frequencies of one file with NLTK's FreqDist over its whitespace tokens, folded to lower
case, written most frequent first as "count word" lines: the Python side of freq-vs-tools.sh."""
import sys

from nltk import FreqDist


def main():
    with open(sys.argv[1], 'rb') as f:
        tokens = f.read().decode('latin-1').lower().split()
    counts = FreqDist(tokens)
    with open(sys.argv[2], 'w', encoding='latin-1') as out:
        for word, count in counts.most_common():
            out.write('%d %s\n' % (count, word))


if __name__ == '__main__':
    main()
