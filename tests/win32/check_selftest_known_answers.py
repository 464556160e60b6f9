#!/usr/bin/env python3
"""The device self-test's known answer (device_selftest/known_answers.h) is the stored form
that the golden scrambler vectors give for its passphrase under its value's seed.

Usage: check_selftest_known_answers.py known_answers.h scrambler-vectors.txt
"""
import re
import sys

SEEDS = {"Save1": "1f3a5c77", "Save2": "2b6e9d41", "Save3": "3c81f2a9", "Save4": "4d27b6e3"}


def main(argv):
    if len(argv) != 3:
        print(__doc__)
        return 2
    with open(argv[1], encoding="utf-8") as header:
        text = header.read()
    passphrase = re.search(r'kKnownPassphrase\[\] = "([^"]*)"', text).group(1)
    value = re.search(r'kKnownAnswerValue\[\] = L"(\w+)"', text).group(1)
    answer = bytes(int(byte, 16) for byte in re.findall(r"0x([0-9A-Fa-f]{2})",
                                                         text[text.index("kKnownAnswer[kKnownAnswerBytes]"):]))
    block = (b"\0" * 4 + passphrase.encode("ascii")).ljust(128, b"\0")
    with open(argv[2], encoding="utf-8") as vectors:
        golden = [line.split() for line in vectors if not line.startswith("#")]
    stored = [bytes.fromhex(fields[4]) for fields in golden
              if fields[0] == value and fields[1] == SEEDS[value] and bytes.fromhex(fields[3]) == block]
    if len(stored) != 1:
        print("FAILED: the golden vectors have no %s block for the passphrase %r" % (value, passphrase))
        return 1
    if stored[0] != answer:
        print("FAILED: the self-test's known answer differs from the golden %s vector (%d bytes, %d in the golden)"
              % (value, len(answer), len(stored[0])))
        return 1
    print("the self-test's known answer is the golden %s vector for %r" % (value, passphrase))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
