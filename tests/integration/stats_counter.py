#!/usr/bin/env python3
"""Independent computations for the statistics tests, from the word rules and the definitions.

Words as freq_counter.py tells them. Each command prints its table as tab-separated rows under
the header, numbers with four decimals, sorted by the measure (descending, ties by the word):

  associations FOLDER NODE LEFT RIGHT MIN_O TOP   collocates of the word NODE, sorted by MI
  keywords FOLDER PREFIX TOP                      texts named PREFIX* against the other texts
  ngrams FOLDER N MIN TOP                         n-grams with their freq and range
  dispersion FOLDER TOP                           range, Juilland's D and Gries' DP by frequency
"""
import math
import os
import sys
from collections import Counter, defaultdict

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from freq_counter import words  # noqa: E402


def texts(folder):
    result = []
    for name in sorted(os.listdir(folder)):
        path = os.path.join(folder, name)
        if os.path.isfile(path):
            with open(path, 'rb') as f:
                result.append((name, list(words(f.read()))))
    return result


def four(value):
    text = '%.4f' % value
    return '0.0000' if text == '-0.0000' else text


def show(word):
    return word.decode('latin-1')


def associations(folder, node, left, right, min_o, top):
    node = node.encode()
    corpus = texts(folder)
    fc = Counter(w for _, ws in corpus for w in ws)
    n = sum(fc.values())
    lefts, rights, hits = Counter(), Counter(), 0
    for _, ws in corpus:
        for i, w in enumerate(ws):
            if w != node:
                continue
            hits += 1
            lefts.update(ws[max(0, i - left):i])
            rights.update(ws[i + 1:i + 1 + right])
    s = left + right
    rows = []
    for w in set(lefts) | set(rights):
        o = lefts[w] + rights[w]
        if o < min_o:
            continue
        e = hits * fc[w] * s / n
        table = [o, hits * s - o, fc[w] - o, n - hits * s - fc[w] + o]
        r1, r2, c1, c2 = hits * s, n - hits * s, fc[w], n - fc[w]
        expected = [r1 * c1 / n, r1 * c2 / n, r2 * c1 / n, r2 * c2 / n]
        g2 = 2 * sum(x * math.log(x / y) for x, y in zip(table, expected) if x > 0 and y > 0)
        mi = math.log2(o / e)
        rows.append((mi, w, [o, fc[w], lefts[w], rights[w]],
                     [mi, (o - e) / math.sqrt(o), 14 + math.log2(2 * o / (hits + fc[w])), g2]))
    rows.sort(key=lambda r: (-r[0], r[1]))
    print('rank\tword\tO\tfc\tO_left\tO_right\tMI\tt\tlogDice\tG2')
    for rank, (_, w, counts, measures) in enumerate(rows[:top], 1):
        print('\t'.join([str(rank), show(w)] + [str(c) for c in counts] + [four(m) for m in measures]))


def keywords(folder, prefix, top):
    target, reference = Counter(), Counter()
    for name, ws in texts(folder):
        (target if name.startswith(prefix) else reference).update(ws)
    c, d = sum(target.values()), sum(reference.values())
    rows = []
    for w in set(target) | set(reference):
        a, b = target[w], reference[w]
        e1, e2 = c * (a + b) / (c + d), d * (a + b) / (c + d)
        g2 = 2 * ((a * math.log(a / e1) if a else 0) + (b * math.log(b / e2) if b else 0))
        if a / c < b / d:
            g2 = -g2
        ratio = math.log2(((a or 0.5) / c) / ((b or 0.5) / d))
        rows.append((g2, w, a, b, ratio))
    rows.sort(key=lambda r: (-r[0], r[1]))
    print('rank\tword\ta\tb\tG2\tlog_ratio')
    for rank, (g2, w, a, b, ratio) in enumerate(rows[:top], 1):
        print('\t'.join([str(rank), show(w), str(a), str(b), four(g2), four(ratio)]))


def ngrams(folder, n, minimum, top):
    freq, where = Counter(), defaultdict(set)
    for index, (_, ws) in enumerate(texts(folder)):
        for i in range(len(ws) - n + 1):
            gram = b' '.join(ws[i:i + n])
            freq[gram] += 1
            where[gram].add(index)
    rows = sorted(((f, g) for g, f in freq.items() if f >= minimum), key=lambda r: (-r[0], r[1]))
    print('rank\tngram\tfreq\trange')
    for rank, (f, g) in enumerate(rows[:top], 1):
        print('%d\t%s\t%d\t%d' % (rank, show(g), f, len(where[g])))


def dispersion(folder, top):
    parts = [Counter(ws) for _, ws in texts(folder)]
    sizes = [sum(p.values()) for p in parts]
    kept = [i for i, size in enumerate(sizes) if size > 0]
    total_words = sum(sizes)
    counts = Counter()
    for p in parts:
        counts.update(p)
    print('rank\tword\tfreq\trange\tD\tDP')
    rows = sorted(counts.items(), key=lambda item: (-item[1], item[0]))[:top]
    for rank, (w, f) in enumerate(rows, 1):
        relative = [parts[i][w] / sizes[i] for i in kept]
        mean = sum(relative) / len(relative)
        sd = math.sqrt(sum((x - mean) ** 2 for x in relative) / len(relative))
        d = 1 - (sd / mean) / math.sqrt(len(relative) - 1)
        dp = sum(abs(parts[i][w] / f - sizes[i] / total_words) for i in kept) / 2
        spread = sum(1 for i in kept if parts[i][w] > 0)
        print('%d\t%s\t%d\t%d\t%s\t%s' % (rank, show(w), f, spread, four(d), four(dp)))


def main():
    command, args = sys.argv[1], sys.argv[2:]
    if command == 'associations':
        associations(args[0], args[1], int(args[2]), int(args[3]), int(args[4]), int(args[5]))
    elif command == 'keywords':
        keywords(args[0], args[1], int(args[2]))
    elif command == 'ngrams':
        ngrams(args[0], int(args[1]), int(args[2]), int(args[3]))
    elif command == 'dispersion':
        dispersion(args[0], int(args[1]))


if __name__ == '__main__':
    main()
