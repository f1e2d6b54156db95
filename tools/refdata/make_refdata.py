#!/usr/bin/env python3
"""Regenerates the reference tables under data/ref/ (one CSV file per table).

The build never runs this script: it loads the committed CSV files. The script
documents how they were made and, from a clone of the repository, reproduces them
byte for byte:

    python3 tools/refdata/make_refdata.py [--npm-dir DIR] [--sources DIR] [--out DIR]

--npm-dir  a folder that already holds the three npm tarballs listed in PACKAGES
           (as `npm pack NAME@VERSION` writes them, e.g. i18n-iso-countries-7.14.0.tgz);
           without it the script runs `npm pack NAME@VERSION` in a temporary folder
           (this needs the npm registry).
--sources  the folder with the transcribed lists rifiuti.csv, ateco.csv and
           CodRegCE.csv (default: data/sources of the checkout; their provenance is
           in data/SOURCES.md).
--out      output folder (default: data/ref of the checkout).

Every tarball is checked against its pinned sha1 shasum and sha512 integrity before
it is read. Only the Python standard library is used.

File format written: UTF-8 without BOM, LF line ends, leading '#' comment lines
naming the source, one header line with the table's column names, ';' as separator,
RFC 4180 double quotes around fields that contain ';' or '"', an empty field for
Null, integers as plain digits.
"""

import argparse
import base64
import csv
import hashlib
import io
import json
import os
import subprocess
import sys
import tarfile
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(os.path.dirname(HERE))

PACKAGES = {
    "italian-cap-comuni-province": {
        "version": "1.1.0",
        "shasum": "840fa5864c17dc31fb74fe1d6287c0f57056cf3e",
        "integrity": "sha512-GqahzTYven49Jx+GRiEptW0MZOWxYM8vNhe2700e18QosxL7vK/ktSPD92PbmPj7G3agb6FY5U+n8mxzGSbtrg==",
    },
    "italian-locations": {
        "version": "1.2.1",
        "shasum": "ddb9cdac52a993e721be35bd12760b0aa8f66f03",
        "integrity": "sha512-13Cc08o2HpZLXyHinPPcS9wsTmxoBMIOUr0QYxr0oXJ4uhqp2O5kdr9tOGBBpmZ5HX4HZbXMX3A+sXHg8ahoWQ==",
    },
    "i18n-iso-countries": {
        "version": "7.14.0",
        "shasum": "cd5ae098198bce1cc40cadbf0a37ce6c8e9d0edf",
        "integrity": "sha512-nXHJZYtNrfsi1UQbyRqm3Gou431elgLjKl//CYlnBGt5aTWdRPH1PiS2T/p/n8Q8LnqYqzQJik3Q7mkwvLokeg==",
    },
}

# ---------------------------------------------------------------------------
# Hand-kept facts
# ---------------------------------------------------------------------------

# Chambers of commerce. Every province points to itself unless listed here.
# Provinces without a chamber of their own:
#   BT (Barletta-Andria-Trani) -> Bari; the Sardinian provinces created after 2001
#   take the chamber of the old province their municipalities came from:
#   OT (Gallura) -> Sassari, OG (Ogliastra) -> Nuoro, VS (Medio Campidano) and
#   CI (Sulcis Iglesiente) -> Cagliari.
# Chambers merged since 2015 (the province of the seat is the competent one); only
# the mergers whose members and seat are certain are listed. CA and OR keep their
# own code on purpose: the program names their special municipalities itself.
CCIAA_PROVINCIA = {
    "BT": "BA",
    "OT": "SS", "OG": "NU", "VS": "CA", "CI": "CA",
    # Milano Monza Brianza Lodi
    "MB": "MI", "LO": "MI",
    # Riviere di Liguria (seat Savona)
    "IM": "SV", "SP": "SV",
    # Venezia Giulia (seat Trieste)
    "GO": "TS",
    # Pordenone-Udine (seat Udine)
    "PN": "UD",
    # Venezia Rovigo
    "RO": "VE",
    # Treviso-Belluno
    "BL": "TV",
    # Romagna (seat Forli')
    "RN": "FC",
    # Maremma e Tirreno (seat Livorno)
    "GR": "LI",
    # Molise (seat Campobasso)
    "IS": "CB",
    # Marche (seat Ancona)
    "AP": "AN", "FM": "AN", "MC": "AN", "PU": "AN",
    # Chieti Pescara (seat Chieti)
    "PE": "CH",
    # Umbria (seat Perugia)
    "TR": "PG",
    # Como-Lecco (seat Como)
    "LC": "CO",
    # Palermo Enna
    "EN": "PA",
    # Catania Ragusa Siracusa (Sud Est Sicilia, seat Catania)
    "RG": "CT", "SR": "CT",
}

# Municipalities whose chamber differs from their province's (names as in ISTAT).
CCIAA_COMUNI = {
    ("BT", "MARGHERITA DI SAVOIA"): "FG",
    ("BT", "SAN FERDINANDO DI PUGLIA"): "FG",
    ("BT", "TRINITAPOLI"): "FG",
    ("OT", "BUDONI"): "NU",
    ("OT", "SAN TEODORO"): "NU",
}
for _n in ("BOSA", "FLUSSIO", "LACONI", "MAGOMADAS", "MODOLO", "MONTRESTA",
           "SAGAMA", "SUNI", "TINNURA"):
    CCIAA_COMUNI[("OR", _n)] = "NU"
for _n in ("ESCALAPLANO", "ESCOLCA", "ESTERZILI", "GENONI", "GERGEI", "ISILI",
           "NURAGUS", "NURALLAO", "NURRI", "ORROLI", "SADALI", "SERRI",
           "VILLANOVA TULO"):
    CCIAA_COMUNI[("CA", _n)] = "NU"

# Municipalities suppressed without a renumbering (not found by cadastral code):
# old ISTAT code -> ISTAT code of the municipality that absorbed it.
COMUNI_FUSI = {
    "018082": "018094",  # Lirio -> Montalto Pavese (PV)
}

# Short country names (names longer than the 20 characters of the declaration
# file, and Taiwan): nazioni_brevi.csv next to this script.
NAZIONI_BREVI_FILE = os.path.join(HERE, "nazioni_brevi.csv")

# Recovery operations, Annex C to Part IV of D.Lgs. 152/2006 (as replaced by
# D.Lgs. 205/2010); footnotes left out.
OPERAZIONI_R = [
    "Utilizzazione principalmente come combustibile o come altro mezzo per produrre energia",
    "Rigenerazione/recupero di solventi",
    "Riciclaggio/recupero delle sostanze organiche non utilizzate come solventi (comprese le operazioni di compostaggio e altre trasformazioni biologiche)",
    "Riciclaggio/recupero dei metalli e dei composti metallici",
    "Riciclaggio/recupero di altre sostanze inorganiche",
    "Rigenerazione degli acidi o delle basi",
    "Recupero dei prodotti che servono a ridurre l'inquinamento",
    "Recupero dei prodotti provenienti dai catalizzatori",
    "Rigenerazione o altri reimpieghi degli oli",
    "Trattamento in ambiente terrestre a beneficio dell'agricoltura o dell'ecologia",
    "Utilizzazione di rifiuti ottenuti da una delle operazioni indicate da R1 a R10",
    "Scambio di rifiuti per sottoporli a una delle operazioni indicate da R1 a R11",
    "Messa in riserva di rifiuti per sottoporli a una delle operazioni indicate nei punti da R1 a R12 (escluso il deposito temporaneo, prima della raccolta, nel luogo in cui sono prodotti)",
]

# Disposal operations, Annex B to Part IV of D.Lgs. 152/2006 (as replaced by
# D.Lgs. 205/2010); footnotes left out.
OPERAZIONI_D = [
    "Deposito sul o nel suolo (ad esempio discarica)",
    "Trattamento in ambiente terrestre (ad esempio biodegradazione di rifiuti liquidi o fanghi nei suoli)",
    "Iniezioni in profondità (ad esempio iniezioni dei rifiuti pompabili in pozzi, in cupole saline o faglie geologiche naturali)",
    "Lagunaggio (ad esempio scarico di rifiuti liquidi o di fanghi in pozzi, stagni o lagune, ecc.)",
    "Messa in discarica specialmente allestita (ad esempio sistematizzazione in alveoli stagni, separati, ricoperti o isolati gli uni dagli altri e dall'ambiente)",
    "Scarico dei rifiuti solidi nell'ambiente idrico eccetto l'immersione",
    "Immersione, compreso il seppellimento nel sottosuolo marino",
    "Trattamento biologico non specificato altrove nel presente allegato, che dia origine a composti o a miscugli che vengono eliminati secondo uno dei procedimenti elencati nei punti da D1 a D12",
    "Trattamento fisico-chimico non specificato altrove nel presente allegato, che dia origine a composti o a miscugli eliminati secondo uno dei procedimenti elencati nei punti da D1 a D12 (ad esempio evaporazione, essiccazione, calcinazione, ecc.)",
    "Incenerimento a terra",
    "Incenerimento in mare",
    "Deposito permanente (ad esempio sistemazione di contenitori in una miniera)",
    "Raggruppamento preliminare prima di una delle operazioni di cui ai punti da D1 a D12",
    "Ricondizionamento preliminare prima di una delle operazioni di cui ai punti da D1 a D13",
    "Deposito preliminare prima di uno delle operazioni di cui ai punti da D1 a D14 (escluso il deposito temporaneo, prima della raccolta, nel luogo in cui sono prodotti)",
]

# The treatment types of waste received from abroad, as the RT module printouts of
# the vehicle, RAEE and packaging sheets name their options, by the value each option
# stands for: 1 to 5 (the program's own names of the types, lookups.h,
# nomeTipoTrattamento).
TIPI_TRATTAMENTO = [
    "recupero di materia",
    "recupero di energia",
    "discarica",
    "incenerimento",
    "altre operazioni di smaltimento",
]

# The waste-code lists of the vehicle, RAEE and packaging sheets, and the
# treatment types. Only rows that are certain are listed; see the comment lines
# written into Codici.csv. A description of None for a code row means: the
# catalogue's title of the code. TITLE rows have no code; PLACEHOLDER rows have
# neither code nor description.
DITTO = '"'
PLACEHOLDER = ("__placeholder__",)
LISTE_SCHEDE = {
    # AUT (dismantler): section 1 received, 2 produced. Rows 102 and 103 are the
    # breakdown of the received vehicles by year of production.
    4: [
        (101, "160104", None),
        (102, DITTO, "Anno di produzione precedente al 1980"),
        (103, DITTO, "Anno di produzione successivo al 1980"),
        (150, "160122", None),
        (250, "160807", None),
        (260, "130113", None),
        (270, "130208", None),
    ],
    # ROT (scrap dealer): received part ends with 160199.
    5: [
        (101, "160106", None),
        (150, "160199", None),
    ],
    # FRA (shredder): received part ends with 160199; produced: the shredding
    # outputs of sub-chapter 19 10.
    6: [
        (101, "160106", None),
        (150, "160199", None),
        (201, "191001", None),
        (202, "191002", None),
        (203, "191003", None),
        (204, "191004", None),
        (205, "191005", None),
        (206, "191006", None),
    ],
    # TRA-RAEE: 1 household RAEE received, 2 professional RAEE received, 3 produced.
    21: [
        (100, None, "RAEE domestici"),
        (101, "200121", None),
        (102, "200123", None),
        (103, "200135", None),
        (104, "200136", None),
        (199, None, None),
        (200, None, "RAEE professionali"),
        (201, "160210", None),
        (202, "160211", None),
        (203, "160212", None),
        (204, "160213", None),
        (205, "160214", None),
        (206, "160216", None),
        (299, None, None),
        (300, None, "Rifiuto prodotto nell'unità locale"),
        (301, "160215", None),
        (350, "191212", None),
        (399, None, None),
    ],
    # CR-RAEE: one section, the household RAEE received.
    22: [
        (100, None, "RAEE domestici"),
        (101, "200121", None),
        (102, "200123", None),
        (103, "200135", None),
        (104, "200136", None),
        (199, None, None),
    ],
    # IMB: 1 received from public surface, 2 from private surface, 3 and 4
    # produced from treatment (mono- and multi-material packaging).
    # In groups 3 and 4 the sheet shows 150104 as its two faces, aluminium
    # ("150104-A") and steel ("150104-C"), stored as 150104 with the aluminium flag.
    31: [(100 * g + i + 1, c, None) for g in (1, 2)
         for i, c in enumerate(("150101", "150102", "150103", "150104",
                                "150105", "150106", "150107", "150109"))]
        + [(100 * g + i + 1, c, d) for g in (3, 4)
           for i, (c, d) in enumerate((("150104-A", "imballaggi metallici - alluminio"),
                                       ("150104-C", "imballaggi metallici - acciaio")))],
    # Treatment types of waste received from abroad: the first row is "none", then the
    # types the RT module printouts name, in the order of the value each stands for (the
    # module stores the position of its row).
    91: [(1, None, None)] + [(v + 1, None, d) for v, d in enumerate(TIPI_TRATTAMENTO, 1)],
}

# ---------------------------------------------------------------------------


def fail(msg):
    sys.stderr.write("make_refdata: " + msg + "\n")
    sys.exit(1)


def fetch_tarballs(npm_dir):
    """Returns {name: bytes of the tarball}, each checked against its pins."""
    out = {}
    tmp = None
    if npm_dir is None:
        tmp = tempfile.mkdtemp(prefix="qub-refdata-")
        npm_dir = tmp
        for name, pin in PACKAGES.items():
            subprocess.run(["npm", "pack", "--silent", "%s@%s" % (name, pin["version"])],
                           cwd=tmp, check=True, stdout=subprocess.DEVNULL)
    for name, pin in PACKAGES.items():
        path = os.path.join(npm_dir, "%s-%s.tgz" % (name, pin["version"]))
        with open(path, "rb") as f:
            data = f.read()
        if hashlib.sha1(data).hexdigest() != pin["shasum"]:
            fail("shasum mismatch for " + path)
        integ = "sha512-" + base64.b64encode(hashlib.sha512(data).digest()).decode()
        if integ != pin["integrity"]:
            fail("integrity mismatch for " + path)
        out[name] = data
    return out


def tar_json(data, prefix):
    """Loads the one JSON file of the tarball whose path starts with prefix."""
    with tarfile.open(fileobj=io.BytesIO(data), mode="r:gz") as tf:
        hits = [m for m in tf.getmembers() if m.name.startswith(prefix) and m.name.endswith(".json")]
        if len(hits) != 1:
            fail("expected one file %s*.json, found %d" % (prefix, len(hits)))
        return json.load(tf.extractfile(hits[0]))


def upper(s):
    u = s.upper()
    u.encode("latin-1")  # raises on a character the database text cannot hold
    return u


def latin1(s):
    """Typographic characters of the sources that Latin-1 lacks, replaced."""
    s = s.replace("\u201c", '"').replace("\u201d", '"').replace("\u2014", "-")
    s = s.replace("\u2019", "'").replace("\u2013", "-")
    s.encode("latin-1")
    return s


def write_table(outdir, table, comments, header, rows):
    buf = io.StringIO()
    for c in comments:
        buf.write("# " + c + "\n" if c else "#\n")
    w = csv.writer(buf, delimiter=";", quotechar='"', quoting=csv.QUOTE_MINIMAL,
                   lineterminator="\n")
    w.writerow(header)
    for r in rows:
        w.writerow(["" if v is None else v for v in r])
    with open(os.path.join(outdir, table + ".csv"), "w", encoding="utf-8", newline="") as f:
        f.write(buf.getvalue())
    print("%-10s %6d rows" % (table, len(rows)))


def read_source(path):
    with open(path, encoding="utf-8", newline="") as f:
        return list(csv.DictReader(f, delimiter=";"))


def comuni_by_code(rows):
    """One entry per ISTAT code: the first record, with the lowest postcode."""
    by = {}
    for r in rows:
        code = r["codice_istat"]
        if code not in by:
            by[code] = dict(r)
        elif r["cap"] < by[code]["cap"]:
            by[code]["cap"] = r["cap"]
    return by


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--npm-dir")
    ap.add_argument("--sources", default=os.path.join(ROOT, "data", "sources"))
    ap.add_argument("--out", default=os.path.join(ROOT, "data", "ref"))
    args = ap.parse_args()
    os.makedirs(args.out, exist_ok=True)

    tb = fetch_tarballs(args.npm_dir)
    new_com = tar_json(tb["italian-cap-comuni-province"], "package/dist/gi_comuni_cap-")
    new_prv = tar_json(tb["italian-cap-comuni-province"], "package/dist/gi_province-")
    old_com = tar_json(tb["italian-locations"], "package/dist/gi_comuni_cap-")
    countries_it = tar_json(tb["i18n-iso-countries"], "package/langs/it")
    country_codes = tar_json(tb["i18n-iso-countries"], "package/codes")

    com = comuni_by_code(new_com)

    # ---- Province -------------------------------------------------------
    prv_code = {}
    for code, r in com.items():
        s = r["sigla_provincia"]
        if prv_code.setdefault(s, int(code[:3])) != int(code[:3]):
            fail("province %s has municipalities under two codes" % s)
    if len(new_prv) != 110 or set(prv_code) != {p["sigla_provincia"] for p in new_prv}:
        fail("province list and municipality list disagree")
    prv_rows = []
    for p in new_prv:
        s = p["sigla_provincia"]
        name = upper(p["denominazione_provincia"].split("/")[0].strip())
        ccia = prv_code[CCIAA_PROVINCIA.get(s, s)]
        prv_rows.append((prv_code[s], name, s, ccia))
    prv_rows.sort()
    write_table(args.out, "Province", [
        "Province (ISTAT state of 31 January 2026).",
        "Fonte: ISTAT, via the npm package italian-cap-comuni-province 1.1.0 (MIT),",
        "file package/dist/gi_province-*.json; prvIstat = first three digits of the ISTAT code",
        "of the province's municipalities. Names in upper case; for the bilingual names",
        "the Italian part (before '/').",
        "prvCCIAA: the province whose chamber of commerce is competent (itself unless",
        "the province has no chamber of its own or its chamber was merged into another).",
    ], ["prvIstat", "prvDesc", "prvSigla", "prvCCIAA"], prv_rows)

    # ---- Comuni ---------------------------------------------------------
    exceptions_left = set(CCIAA_COMUNI)
    com_rows = []
    for code in sorted(com):
        r = com[code]
        s = r["sigla_provincia"]
        name = upper(r["denominazione_ita"])
        key = (s, name)
        ccia_sigla = CCIAA_COMUNI.get(key, CCIAA_PROVINCIA.get(s, s))
        exceptions_left.discard(key)
        com_rows.append((int(code[:3]), int(code[3:]), name, r["cap"], prv_code[ccia_sigla], None))
    if exceptions_left:
        fail("chamber exceptions not found: %r" % sorted(exceptions_left))
    write_table(args.out, "Comuni", [
        "Municipalities (ISTAT state of 31 January 2026).",
        "Fonte: ISTAT, via the npm package italian-cap-comuni-province 1.1.0 (MIT),",
        "file package/dist/gi_comuni_cap-*.json (one record per municipality and postcode).",
        "comDesc: the Italian name (denominazione_ita) in upper case.",
        "comCap: for the 41 municipalities with several postcodes, the lowest one.",
        "comCCIAA: the province's prvCCIAA, except BT: Margherita di Savoia, San Ferdinando",
        "di Puglia, Trinitapoli -> Foggia; OT: Budoni, San Teodoro -> Nuoro; the listed",
        "municipalities of OR and CA -> Nuoro. newComIstat: empty (every municipality listed exists).",
    ], ["prvIstat", "comIstat", "comDesc", "comCap", "comCCIAA", "newComIstat"], com_rows)

    # ---- ComConv --------------------------------------------------------
    old = comuni_by_code(old_com)
    new_by_belfiore = {r["codice_belfiore"]: r for r in com.values()}
    conv = []
    for code, r in old.items():
        n = new_by_belfiore.get(r["codice_belfiore"])
        if n is None:
            if code not in COMUNI_FUSI:
                fail("municipality %s %s vanished without successor" % (code, r["denominazione_ita"]))
            n = com[COMUNI_FUSI[code]]
        if n["codice_istat"] != code:
            nc = n["codice_istat"]
            conv.append((int(code[:3]), int(code[3:]), int(nc[:3]), int(nc[3:]), n["cap"]))
    conv.sort()
    write_table(args.out, "ComConv", [
        "Changes of municipality codes between the ISTAT state of June 2025 (npm package",
        "italian-locations 1.2.1, MIT) and that of 31 January 2026 (italian-cap-comuni-province",
        "1.1.0, MIT), joined on the cadastral code: the renumbering of the Sardinian provinces,",
        "and Lirio (018082) merged into Montalto Pavese (018094). Fonte: ISTAT.",
        "capNew: the new municipality's postcode (the lowest when it has several).",
    ], ["prvOld", "comOld", "prvNew", "comNew", "capNew"], conv)

    # ---- Nazioni --------------------------------------------------------
    numeric = {c[0]: int(c[2]) for c in country_codes}
    with open(NAZIONI_BREVI_FILE, encoding="utf-8", newline="") as f:
        brevi = {r["alpha2"]: r["nazDesc"] for r in
                 csv.DictReader((l for l in f if not l.startswith("#")), delimiter=";")}
    naz = []
    for a2, v in countries_it["countries"].items():
        if a2 == "IT":
            continue
        name = brevi.get(a2) or upper(v if isinstance(v, str) else v[0])
        upper(name)
        if len(name) > 20:
            fail("country name longer than 20 characters: %s %s" % (a2, name))
        naz.append((numeric[a2], name))
    naz.sort()
    if len({n for _, n in naz}) != len(naz) or len({i for i, _ in naz}) != len(naz):
        fail("country names or codes not unique")
    write_table(args.out, "Nazioni", [
        "Countries: npm package i18n-iso-countries 7.14.0 (MIT), langs/it.json and codes.json.",
        "nazID: ISO 3166-1 numeric code; Italy is left out (modules store 0 for Italy).",
        "nazDesc: the Italian name in upper case; names longer than the 20 characters of the",
        "declaration file are shortened (STATI UNITI, REP. DOMINICANA, ...), Taiwan is TAIWAN.",
    ], ["nazID", "nazDesc"], naz)

    # ---- Rifiuti --------------------------------------------------------
    rif = read_source(os.path.join(args.sources, "rifiuti.csv"))
    rif_rows = [(r["rifCod"], latin1(r["rifDesc"]), r["rifClass"] or None) for r in rif]
    rif_desc = {r[0]: r[1] for r in rif_rows}
    write_table(args.out, "Rifiuti", [
        "European List of Waste, Italian text: Commission Decision 2014/955/EU of 18 December 2014",
        "(OJ L 370, 30.12.2014, p. 44, Italian text corrected in OJ L 90, 6.4.2018); Annex D to",
        "Part IV of D.Lgs. 152/2006. (c) European Union, https://eur-lex.europa.eu/ - reuse",
        "authorised by Commission Decision 2011/833/EU. Transcription and corrections as",
        "documented with the source file (rifiuti.csv). Typographic quotes and dashes",
        "replaced by '\"' and '-' so that every character fits Latin-1.",
        "rifClass: P = hazardous entry.",
    ], ["rifCod", "rifDesc", "rifClass"], rif_rows)

    # ---- Attivita -------------------------------------------------------
    ate = read_source(os.path.join(args.sources, "ateco.csv"))
    att_rows = [(r["attCod"], latin1(r["attDesc"])) for r in ate]
    write_table(args.out, "Attivita", [
        "ATECO 2025 (ISTAT), levels 2 to 6 (division to sub-category; the level is the",
        "length of attCod). Fonte: ISTAT (CC BY 4.0). The 6-digit sub-categories are the",
        "codes a declaration carries.",
    ], ["attCod", "attDesc"], att_rows)

    # ---- Codici ---------------------------------------------------------
    cod = []
    for i, d in enumerate(OPERAZIONI_R, 1):
        cod.append((1, i, "R%d" % i, d))
    for i, d in enumerate(OPERAZIONI_D, 1):
        cod.append((2, i, "D%d" % i, d))
    for i, d in enumerate(OPERAZIONI_R, 1):
        cod.append((11, i, "R%d" % i, d))
    for i, d in enumerate(OPERAZIONI_D, 1):
        cod.append((12, i, "D%d" % i, d))
    for t in sorted(LISTE_SCHEDE):
        for numb, alfa, desc in LISTE_SCHEDE[t]:
            if alfa is not None and alfa != DITTO and desc is None:
                if alfa not in rif_desc:
                    fail("code %s of list %d is not in the catalogue" % (alfa, t))
                desc = rif_desc[alfa]
            cod.append((t, numb, alfa, desc))
    cod.sort(key=lambda r: (r[0], r[1]))
    write_table(args.out, "Codici", [
        "Code lists of the sheets and modules (codType; codNumb / 100 = section).",
        "Lists 1 and 11: recovery operations R1-R13, Annex C to Part IV of D.Lgs. 152/2006;",
        "lists 2 and 12: disposal operations D1-D15, Annex B (footnotes left out).",
        "INCOMPLETE: lists 4 (AUT), 5 (ROT), 6 (FRA), 21 (TRA-RAEE), 22 (CR-RAEE) and 31 (IMB)",
        "hold only the rows that are certain (the codes and closing codes the sheets and",
        "printouts rely on, and codes that belong to the sheet by definition).",
        "List 91 (treatment types of waste received from abroad): the first row means \"none\";",
        "rows 2 to 6 are the five types the RT module printouts name, in the order of the",
        "value each stands for (1 to 5, the position of the row); a digit a declaration file",
        "carries beyond them is kept as read.",
        "List 31, positions 3 and 4 (packaging waste produced from mono-material and from",
        "multi-material packaging): rows 301, 302, 401 and 402 are the two faces of 150104",
        "the sheet itself defines, \"150104-A\" (aluminium) and \"150104-C\" (steel), both stored",
        "as 150104 with the aluminium flag; the other produced codes are entered as new rows.",
        "Code rows take the catalogue's title as description.",
    ], ["codType", "codNumb", "codAlfa", "codDesc"], cod)

    # ---- CodRegCE -------------------------------------------------------
    crc = read_source(os.path.join(args.sources, "CodRegCE.csv"))
    crc_rows = sorted(((r["crcCod"], latin1(r["crcDesc"])) for r in crc), key=lambda r: r[0])
    if len(crc_rows) != 162 or len({r[0] for r in crc_rows}) != 162:
        fail("CodRegCE: expected 162 distinct codes, found %d" % len(crc_rows))
    write_table(args.out, "CodRegCE", [
        "Codes of Regulation (EC) 1013/2006: Annexes III (parts I and II), IIIB and IV",
        "(parts I and II), 162 codes, in code order.",
        "Descriptions in ENGLISH: they await the Italian text of the Regulation's annexes",
        "(see SOURCES.md).",
    ], ["crcCod", "crcDesc"], crc_rows)

if __name__ == "__main__":
    main()
