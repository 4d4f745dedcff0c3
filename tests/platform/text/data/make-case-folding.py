#!/usr/bin/python3
# Writes case-folding.txt: Unicode's full case folding of every code point, as
# Python's str.casefold gives it, a reference from outside the code under test.
#   tests/platform/text/data/make-case-folding.py > tests/platform/text/data/case-folding.txt
import unicodedata

print(f"""# Unicode {unicodedata.unidata_version} full case folding (CaseFolding.txt, statuses C and F) of
# every code point, from Python's str.casefold (make-case-folding.py beside
# this file). A code point of the 'blocks' ranges that is not listed folds to
# itself; surrogates are no text and are left out.
blocks 0000 D7FF
blocks E000 10FFFF""")
for code_point in [*range(0, 0xD800), *range(0xE000, 0x110000)]:
    character = chr(code_point)
    folded = character.casefold()
    if folded != character:
        print(f"{code_point:04X}; " + " ".join(f"{ord(c):04X}" for c in folded))
