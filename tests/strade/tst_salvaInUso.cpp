// "Salva" of every window that saves a record (the families of the sweep: the registry's
// windows with the register of firms and the registration, the waste sheets and their
// modules, the sheets with code grids and the modules of vehicles, RAEE and packaging) with
// the database held by another program. The box tells the file in use, titled "File in
// uso", in Italian alone, with "Riprova" and "Annulla": "Riprova", once the file is free,
// stores exactly what the same save stores with the file free, once; "Annulla" stores
// nothing and leaves the window with the value typed, to be saved, and its "Salva" stores it
// once the file is free (inUso.h). Typed and clicked as the user does; what is stored read
// from every table of the database.
//
// - Each window: its first control that "Salva" stores, the other program saving (BEGIN
//   IMMEDIATE: the save's write meets it).
// - SA1's "Totale addetti", a RIF sheet's "da avviare a recupero" and an RT-VEIC module's
//   "N. civico", the other program saving, holding the file whole (BEGIN EXCLUSIVE: the
//   save's reads meet it too) or reading (a read transaction left open: the save's COMMIT
//   meets it).
// - Every delete: the delete button of each of those windows ("Elimina U.L.", "Elimina",
//   "Elimina scheda", "Elimina modulo"), the register of firms' and the list of exports'
//   "Elimina", the other program saving: "Riprova" deletes once the file is free exactly
//   what the delete takes with the file free; "Annulla" deletes nothing, and the window,
//   open, deletes it once the file is free.
// - Every save and every delete of those windows with a file the program cannot write (the
//   connection read-only, the folder or the file without write permission): the box says, in
//   Italian alone, which work failed and why; the window stays as the user left it, its close
//   asking, and saves or deletes once the file can be written.
#include <QtTest>
#include "prove.h"
#include "inUso.h"

using namespace strade;

class TestSalvaInUso : public QObject {
    Q_OBJECT
    QTemporaryDir dir;
    QList<Famiglia> famiglie;

    Famiglia *famiglia(const QString &finestra) { return famigliaDi(famiglie, finestra); }
    // The families, made once for the rows' names and their base databases.
    static QList<Famiglia> fatte(const QString &cartella)
    {
        return {strade::registro(cartella + QStringLiteral("/registro")), strade::rifiuti(cartella + QStringLiteral("/rifiuti")),
                strade::famiglie(cartella + QStringLiteral("/famiglie"))};
    }
    void prova(const QString &finestra, const QString &colonna, Occupante::Presa presa, bool riprova)
    {
        Famiglia *f = famiglia(finestra);
        QVERIFY(f);
        QVERIFY(nuovoCaso(f->programma));
        QString provato;
        const QStringList guasti = salvaInUso(f->finestra(finestra), riprova, f->programma, &provato, colonna, presa);
        qInfo("%s", qPrintable(provato));
        QVERIFY2(!provato.isEmpty() || !guasti.isEmpty(), "no control tried");
        QVERIFY2(guasti.isEmpty(), qPrintable(guasti.join(QStringLiteral("; "))));
    }

private slots:
    void initTestCase()
    {
        QVERIFY(dir.isValid());
        famiglie = fatte(dir.path());
        for (Famiglia &f : famiglie) QVERIFY(prepara(f));
    }
    void cleanup() { fineCaso(); }

    void ogniFinestra_data()
    {
        QTest::addColumn<QString>("finestra");
        QTest::addColumn<bool>("riprova");
        QTemporaryDir nomi;
        for (const Famiglia &f : fatte(nomi.path()))
            for (const Famiglia::Voce &v : f.voci) {
                if (!v.strade.contains(Strada::Salva)) continue;
                for (bool riprova : {true, false})
                    QTest::addRow("%s, %s", qPrintable(v.finestra), riprova ? "Riprova" : "Annulla") << v.finestra << riprova;
            }
    }
    void ogniFinestra()
    {
        QFETCH(QString, finestra);
        QFETCH(bool, riprova);
        prova(finestra, QString(), Occupante::Presa::Scrittura, riprova);
    }

    void campiDellaSegnalazione_data()
    {
        QTest::addColumn<QString>("finestra");
        QTest::addColumn<QString>("colonna");
        QTest::addColumn<int>("presa");
        QTest::addColumn<bool>("riprova");
        const struct {
            const char *finestra, *colonna;
        } campi[] = {{"SA1", "Addetti"}, {"RIF", "qtaGiacRec"}, {"RT-VEIC", "civico"}};
        const struct {
            Occupante::Presa presa;
            const char *nome;
        } prese[] = {{Occupante::Presa::Scrittura, "writing"}, {Occupante::Presa::Esclusiva, "exclusive"},
                     {Occupante::Presa::Lettura, "reading"}};
        for (const auto &c : campi)
            for (const auto &p : prese)
                for (bool riprova : {true, false})
                    QTest::addRow("%s %s, %s, %s", c.finestra, c.colonna, p.nome, riprova ? "Riprova" : "Annulla")
                        << QString::fromLatin1(c.finestra) << QString::fromLatin1(c.colonna) << int(p.presa) << riprova;
    }
    void campiDellaSegnalazione()
    {
        QFETCH(QString, finestra);
        QFETCH(QString, colonna);
        QFETCH(int, presa);
        QFETCH(bool, riprova);
        prova(finestra, colonna, Occupante::Presa(presa), riprova);
    }

    // Every delete of the families' windows (the delete button of each window that saves a
    // record: "Elimina U.L.", "Elimina", "Elimina scheda", "Elimina modulo"), the register
    // of firms' and the list of exports' "Elimina".
    void elimina_data()
    {
        QTest::addColumn<QString>("finestra");
        QTest::addColumn<bool>("riprova");
        QStringList finestre;
        QTemporaryDir nomi;
        for (const Famiglia &f : fatte(nomi.path()))
            for (const Famiglia::Voce &v : f.voci)
                if (v.strade.contains(Strada::Salva) && !senzaElimina().contains(v.finestra)) finestre << v.finestra;
        finestre << altreEliminazioni();
        for (const QString &finestra : finestre)
            for (bool riprova : {true, false})
                QTest::addRow("%s, %s", qPrintable(finestra), riprova ? "Riprova" : "Annulla") << finestra << riprova;
    }
    void elimina()
    {
        QFETCH(QString, finestra);
        QFETCH(bool, riprova);
        Famiglia *f = altreEliminazioni().contains(finestra) ? famiglia(QStringLiteral("SA1")) : famiglia(finestra);
        QVERIFY(f);
        QVERIFY(nuovoCaso(f->programma));
        const QStringList guasti = eliminaInUso(f->finestra(finestra), riprova, f->programma);
        QVERIFY2(guasti.isEmpty(), qPrintable(guasti.join(QStringLiteral("; "))));
    }

    // A save and a delete that fail for another reason than the file in use say what failed
    // and why in Italian: "Salvataggio non riuscito" or "Eliminazione non riuscita", the file
    // that cannot be written (the registration in its own words); nothing written, the window
    // as the user left it (what was typed shown in a field that takes an entry, its save
    // button on, its "Chiudi" asking), and the save or delete done once the file can be
    // written. The file cannot be written as the connection is made read-only, as its folder
    // or the file itself lose their write permissions ("chmod 555" of the folder, "chmod 444"
    // of the file: the program judges the bits for every user, so the case holds when run as
    // the administrator too).
    void nonScritto_data()
    {
        QTest::addColumn<QString>("finestra");
        QTest::addColumn<bool>("elimina");
        QTest::addColumn<int>("come");
        QTemporaryDir nomi;
        QList<QPair<QString, bool>> lavori;
        for (const Famiglia &f : fatte(nomi.path()))
            for (const Famiglia::Voce &v : f.voci) {
                if (!v.strade.contains(Strada::Salva)) continue;
                lavori << qMakePair(v.finestra, false);
                if (!senzaElimina().contains(v.finestra)) lavori << qMakePair(v.finestra, true);
            }
        for (const QString &finestra : altreEliminazioni()) lavori << qMakePair(finestra, true);
        for (const auto &[finestra, elimina] : lavori)
            for (NonScrivibile come : {NonScrivibile::Connessione, NonScrivibile::Cartella, NonScrivibile::File})
                QTest::addRow("%s, %s, %s", qPrintable(finestra), elimina ? "Elimina" : "Salva", qPrintable(nome(come)))
                    << finestra << elimina << int(come);
    }
    void nonScritto()
    {
        QFETCH(QString, finestra);
        QFETCH(bool, elimina);
        QFETCH(int, come);
        Famiglia *f = altreEliminazioni().contains(finestra) ? famiglia(QStringLiteral("SA1")) : famiglia(finestra);
        QVERIFY(f);
        QVERIFY(nuovoCaso(f->programma));
        QString provato;
        const QStringList guasti = elimina ? eliminaNonScritta(f->finestra(finestra), f->programma, NonScrivibile(come))
                                           : salvaNonScritto(f->finestra(finestra), f->programma, &provato, NonScrivibile(come));
        if (!provato.isEmpty()) qInfo("%s", qPrintable(provato));
        QVERIFY2(guasti.isEmpty(), qPrintable(guasti.join(QStringLiteral("; "))));
    }

private:
    // The windows that save a record and delete none: the registration, and the register's
    // edit panel (its list deletes).
    static QStringList senzaElimina() { return {QStringLiteral("registrazione"), QStringLiteral("ditte")}; }
    // The deletes of the registry's family outside its sweep: the register's list, the list
    // of exports.
    static QStringList altreEliminazioni() { return {QStringLiteral("elenco ditte"), QStringLiteral("esportazioni")}; }
};

QTEST_MAIN(TestSalvaInUso)
#include "tst_salvaInUso.moc"
