#!/usr/bin/env python3
"""An independent word counter for the frequency tests, written from the word rules alone.

A word is a maximal run of bytes that are not delimiters: the bytes 0 to 32, the default
non-word characters and the four wildcard characters. A file ends at its first NUL byte. A word
counts by its first 64 bytes and is folded to lower case (the sample corpus is ASCII).

Prints the total of running words, the number of distinct words, then the first N entries in
frequency order (decreasing count, equal counts by word) as "%10d: %1.4f%% %s" lines.
"""
import os
import sys
from collections import Counter

DELIMITERS = set(range(33)) | set(b'.,;:!#$^&()[]{}<>+=/\\|`~"*%?@')


def words(data):
    data = data.split(b'\0', 1)[0]
    word = bytearray()
    for byte in data:
        if byte in DELIMITERS:
            if word:
                yield bytes(word[:64]).lower()
                word.clear()
        else:
            word.append(byte)
    if word:
        yield bytes(word[:64]).lower()


def main():
    folder, top = sys.argv[1], int(sys.argv[2])
    counts = Counter()
    for name in sorted(os.listdir(folder)):
        path = os.path.join(folder, name)
        if os.path.isfile(path):
            with open(path, 'rb') as f:
                counts.update(words(f.read()))
    total = sum(counts.values())
    print(total)
    print(len(counts))
    for word, count in sorted(counts.items(), key=lambda item: (-item[1], item[0]))[:top]:
        print('%10d: %1.4f%% %s' % (count, count / total * 100, word.decode('latin-1')))


if __name__ == '__main__':
    main()
