#!/usr/bin/env python3
"""Prints, for every occurrence of a word in the given texts, the number of its line.

A word is a maximal run of bytes that are not word delimiters (the bytes 0 to 32, the wildcard
characters and the default delimiter characters); it matches when it equals the word given,
ignoring ASCII letter case. Lines are counted by LF bytes before the word, from 1. One number a
line, in file order and, within a file, in text order.
"""
import sys

DELIMITERS = set(range(33)) | set(b".,;:!#$^&()[]{}<>+=/\\|`~\"") | set(b"*%?@")


def main():
    word = sys.argv[1].lower().encode()
    for name in sys.argv[2:]:
        data = open(name, "rb").read()
        line, start = 1, None
        for offset in range(len(data) + 1):
            byte = data[offset] if offset < len(data) else 0
            if byte in DELIMITERS:
                if start is not None and data[start:offset].lower() == word:
                    print(line_of_start)
                start = None
                if byte == 0x0A:
                    line += 1
            elif start is None:
                start, line_of_start = offset, line


main()
