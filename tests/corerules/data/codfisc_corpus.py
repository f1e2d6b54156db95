#!/usr/bin/env python3
"""Generates and labels a corpus of Italian fiscal codes for the fiscal-code tests.

Written independently of the program: the form rules are the program's (any letter
at a letter place; at a digit place a digit or one of L M N P Q R S T U V), the
check characters are computed from the published tables of the Italian fiscal code.

Output: codfisc_corpus.csv, lines "code;label" where label is
  ok    - right form and right check character
  check - right form, wrong check character
  form  - wrong form
The code column keeps blanks and lower case as generated (the program trims and
upper-cases); it never contains ';'.

Usage: python3 codfisc_corpus.py [output]   (fixed seed, so the file is reproducible)
"""
import random
import string
import sys

ODD = {
    '0': 1, '1': 0, '2': 5, '3': 7, '4': 9, '5': 13, '6': 15, '7': 17, '8': 19, '9': 21,
    'A': 1, 'B': 0, 'C': 5, 'D': 7, 'E': 9, 'F': 13, 'G': 15, 'H': 17, 'I': 19, 'J': 21,
    'K': 2, 'L': 4, 'M': 18, 'N': 20, 'O': 11, 'P': 3, 'Q': 6, 'R': 8, 'S': 12, 'T': 14,
    'U': 16, 'V': 10, 'W': 22, 'X': 25, 'Y': 24, 'Z': 23,
}
EVEN = {str(d): d for d in range(10)}
EVEN.update({c: i for i, c in enumerate(string.ascii_uppercase)})
OMOCODIA = "LMNPQRSTUV"          # stands for 0..9
DIGIT_PLACES = [6, 7, 9, 10, 12, 13, 14]  # 0-based
MONTHS = "ABCDEHLMPRST"


def person_check(code15):
    total = 0
    for i, ch in enumerate(code15):
        total += ODD[ch] if i % 2 == 0 else EVEN[ch]   # i even = odd place (1-based)
    return chr(ord('A') + total % 26)


def vat_check(code10):
    total = 0
    for i, ch in enumerate(code10):
        d = int(ch)
        if i % 2 == 1:                 # even place (1-based)
            d = d * 2
            if d > 9:
                d = d - 9
        total += d
    return str((10 - total % 10) % 10)


def label(raw):
    code = raw.strip(' ').upper()
    if len(code) == 11:
        if not all(c in string.digits for c in code):
            return 'form'
        return 'ok' if vat_check(code[:10]) == code[10] else 'check'
    if len(code) == 16:
        for i, c in enumerate(code):
            if i in DIGIT_PLACES:
                if not (c in string.digits or c in OMOCODIA):
                    return 'form'
            elif c not in string.ascii_uppercase:
                return 'form'
        return 'ok' if person_check(code[:15]) == code[15] else 'check'
    return 'form'


def rand_letters(rng, n):
    return ''.join(rng.choice(string.ascii_uppercase) for _ in range(n))


def rand_person15(rng):
    day = rng.randint(1, 31) + rng.choice([0, 40])
    return (rand_letters(rng, 6) + '%02d' % rng.randint(0, 99) + rng.choice(MONTHS)
            + '%02d' % day + rng.choice('ABCDEFGHILMZ') + '%03d' % rng.randint(1, 999))


def substitute(rng, code15, how_many):
    chars = list(code15)
    places = list(reversed(DIGIT_PLACES))[:how_many] if rng.random() < 0.5 else rng.sample(DIGIT_PLACES, how_many)
    for p in places:
        if chars[p] in string.digits:
            chars[p] = OMOCODIA[int(chars[p])]
    return ''.join(chars)


def wrong_letter(rng, right):
    return rng.choice([c for c in string.ascii_uppercase if c != right])


def generate(rng):
    out = []
    for _ in range(700):                       # valid persons
        c = rand_person15(rng)
        out.append(c + person_check(c))
    for _ in range(500):                       # wrong check letter
        c = rand_person15(rng)
        out.append(c + wrong_letter(rng, person_check(c)))
    for _ in range(500):                       # substitution letters, right check
        c = substitute(rng, rand_person15(rng), rng.randint(1, 7))
        out.append(c + person_check(c))
    for _ in range(300):                       # substitution after the check was made
        c = rand_person15(rng)
        full = c + person_check(c)
        out.append(substitute(rng, full[:15], rng.randint(1, 3)) + full[15])
    for _ in range(200):                       # letters that are no substitution at digit places
        c = list(rand_person15(rng))
        c[rng.choice(DIGIT_PLACES)] = rng.choice("ABCDEFGHIJKOWXYZ")
        c = ''.join(c)
        out.append(c + person_check(c))
    for _ in range(150):                       # digits at letter places, digit as check
        c = list(rand_person15(rng))
        c[rng.choice([0, 1, 2, 3, 4, 5, 8, 11])] = rng.choice(string.digits)
        out.append(''.join(c) + rng.choice(string.ascii_uppercase))
        c2 = rand_person15(rng)
        out.append(c2 + rng.choice(string.digits))
    for _ in range(500):                       # businesses
        c = ''.join(rng.choice(string.digits) for _ in range(10))
        right = vat_check(c)
        out.append(c + right)
        out.append(c + rng.choice([d for d in string.digits if d != right]))
    for _ in range(100):                       # business codes with a letter
        c = list(''.join(rng.choice(string.digits) for _ in range(11)))
        c[rng.randrange(11)] = rng.choice(string.ascii_uppercase)
        out.append(''.join(c))
    for n in list(range(1, 11)) + [12, 13, 14, 15, 17, 18] * 10:   # other lengths
        out.append(''.join(rng.choice(string.ascii_uppercase + string.digits) for _ in range(n)))
    for _ in range(150):                       # lower case and blanks around
        c = rand_person15(rng)
        full = c + person_check(c)
        if rng.random() < 0.5:
            full = substitute(rng, full[:15], 2)
            full = full + person_check(full)
        full = full.lower() if rng.random() < 0.5 else full
        out.append(' ' * rng.randint(0, 2) + full + ' ' * rng.randint(0, 2))
    for _ in range(50):                        # accented and other characters
        c = list(rand_person15(rng))
        c[rng.randrange(15)] = rng.choice("ÀÈÉÌÒÙ-./*")
        out.append(''.join(c) + 'A')
    return out


def main():
    target = sys.argv[1] if len(sys.argv) > 1 else 'codfisc_corpus.csv'
    rng = random.Random(20260227)
    codes = generate(rng)
    codes += ["RSSMRA85T10A562S", "RSSMRA85T10A56NH", "12345678903", "12345678901"]
    with open(target, 'w', encoding='utf-8', newline='\n') as f:
        f.write('# code;label (ok, check, form) - generated by codfisc_corpus.py\n')
        for c in codes:
            f.write('%s;%s\n' % (c, label(c)))


if __name__ == '__main__':
    main()
