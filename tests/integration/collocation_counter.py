#!/usr/bin/env python3
"""An independent count of collocation texts for the advanced collocation tests, written from the
word rules alone (the words of freq_counter.py).

Arguments: a folder of texts, a word and the positions (for example "1l,0,1r"). The hits are the
occurrences of the word as a whole word, in any case. A hit's neighbours are the words found
within the 255 bytes before it and after it, at most three on each side. A hit's text joins its
words at the positions by single spaces, with " ..." where two positions are not neighbours and
the later word is there; texts are counted in lower case (the sample corpus is ASCII).

Prints the number of hits, then one "count<TAB>text" line per text, by decreasing count and then
by text.
"""
import os
import re
import sys
from collections import Counter

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from freq_counter import DELIMITERS  # noqa: E402

WORD = re.compile(b'[^' + b''.join(re.escape(bytes([b])) for b in sorted(DELIMITERS)) + b']+')
REACH = 255
POSITIONS = {'3l': 0, '2l': 1, '1l': 2, '0': 3, '1r': 4, '2r': 5, '3r': 6}


def hit_words(data, start, end):
    """The seven words of a hit by position, None where there is none."""
    left = [m.group() for m in WORD.finditer(data[max(0, start - REACH):start])][-3:]
    right = [m.group() for m in WORD.finditer(data[end:end + REACH])][:3]
    left = [None] * (3 - len(left)) + left
    right = right + [None] * (3 - len(right))
    return left + [data[start:end]] + right


def text(words, positions):
    result = b''
    previous = None
    for position in positions:
        word = words[position]
        if word is not None:
            if previous is not None and position != previous + 1:
                result += b' ...'
            if result:
                result += b' '
            result += word
        previous = position
    return result


def main():
    folder, word, levels = sys.argv[1], sys.argv[2].encode('latin-1').lower(), sys.argv[3]
    positions = [POSITIONS[item] for item in levels.split(',')]
    counts = Counter()
    hits = 0
    for name in sorted(os.listdir(folder)):
        path = os.path.join(folder, name)
        if not os.path.isfile(path):
            continue
        with open(path, 'rb') as f:
            data = f.read().split(b'\0', 1)[0]
        for match in WORD.finditer(data):
            if match.group().lower() == word:
                hits += 1
                counts[text(hit_words(data, match.start(), match.end()), positions).lower()] += 1
    print(hits)
    for entry, count in sorted(counts.items(), key=lambda item: (-item[1], item[0])):
        print('%d\t%s' % (count, entry.decode('latin-1')))


if __name__ == '__main__':
    main()
