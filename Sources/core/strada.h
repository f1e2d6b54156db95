#pragma once
// A road the user takes in the windows: a window, a list, a picker or a module opened, a
// move to another record, a sheet's code chosen. For as long as the object lives its reads
// are one reading of the file (Connection::iniziaLettura): they see one state, which no
// other program's commit changes halfway, and the file is taken for reading once, at the
// start, before the road changes anything on screen.
//
//   void mainForm::menuScheda(int id)
//   {
//       const Strada strada;
//       if (!strada) return;          // "Annulla": the user stays where he was
//       if (cambiaForm(id)) apriForm(id);
//   }
//
// A file held by another program past the wait is asked about there, "File in uso" with
// "Riprova" and "Annulla" ("Annulla" the default): "Riprova" takes it again, "Annulla"
// leaves the road undone (the object is false). Any other failure of that first read is
// left to the road's own reads, which tell it where they stand. Roads nest and share the
// reading; a write ends it first, and a box or a modal window lets the file go for as long
// as the user answers (the road's later reads take it again as they come). A read that
// still fails (the file taken again by another program while a box was up) is told by
// the window that made it, and is a failure there, never "no rows".
#include <QString>

class Connection;

class Strada {
public:
    // On the current database (db->qubCnn). With no current file open (none linked, or one
    // that did not open) the road goes nowhere: the box says that no archive is linked and
    // where to link one, and the object is false. Without the data-access object, a road
    // with nothing to read. A file moved or replaced since it was opened is told at the start
    // (archivioCambiato, with its way on), and the road goes nowhere.
    Strada();
    explicit Strada(Connection &cn);
    ~Strada();
    Strada(const Strada &) = delete;
    Strada &operator=(const Strada &) = delete;

    // False after "Annulla": the road does nothing.
    explicit operator bool() const { return aperta_; }

private:
    void inizia(Connection *cn);
    Connection *cn_ = nullptr;   // the connection whose reading the road began
    bool aperta_ = true;
};

// What the user is told where a road needs the current file and none is open: the box of the
// road, the home page and the status bar.
QString titoloNessunArchivio();
QString testoNessunArchivio();
