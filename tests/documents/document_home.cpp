/*
 * Builds the document tests' practice home. It makes a fresh home and registers its database under
 * one alias. It stores four engine records through the drawing tests' helpers, then writes one row
 * each of practice, profession, pathology, prescriber, patient and examination, plus four
 * measurement rows that tie that examination to the records. Rows that others refer to are posted
 * first, so their keys can be copied into the rows that refer to them. Two text fields get
 * 200-character filler from longText.
 */
#include "document_home.h"

#include "app_fixture.h"
#include "support/drawing_records.h"

#include <store/aliases.h>
#include <store/database.h>
#include <store/table.h>

#include <QTest>

namespace doctest {

// Repeats the six words, each followed by a space, until the text holds at least length
// characters, then cuts it to length. For 10, "Cabinet " (8) is too short, so "Cabinet médical "
// (16) is built and cut to "Cabinet mé". A length of 0 or less never enters the loop and gives an
// empty string.
QString longText(int length) {
    QString s;
    const QString words[] = {QStringLiteral("Cabinet"), QStringLiteral("médical"),
                             QStringLiteral("de"),      QStringLiteral("podologie"),
                             QStringLiteral("du"),      QStringLiteral("Grand-Boulevard")};
    for (int i = 0; s.size() < length; ++i)
        s += words[i % 6] + QLatin1Char(' ');
    return s.left(length);
}

DocumentHome makeDocumentHome(const QString& prefix) {
    DocumentHome h;
    h.home = apptest::freshHome(prefix);
    const QString alias = QStringLiteral("DOCUMENTS_FIXTURE");
    // The alias must be registered before storeRecord stores the four records under it, and before
    // the Database below connects through it.
    store::aliases::add(alias, apptest::databaseOf(h.home));
    // The records of the drawing tests' patient model (plate kind 9, the coupled one on kind 7).
    drawingtest::TAcqui s = drawingtest::makeStatic(9), d = drawingtest::makeDynamic(9, 20),
                        p = drawingtest::makePosture(9, 40), c = drawingtest::makeCoupled(7, 40);
    h.staticId = drawingtest::storeRecord(s, alias);
    h.dynamicId = drawingtest::storeRecord(d, alias);
    h.postureId = drawingtest::storeRecord(p, alias);
    h.coupledId = drawingtest::storeRecord(c, alias);

    store::Database db(alias, QStringLiteral("documents-fixture"));
    db.connect();
    store::Table clefs(db, QStringLiteral("Clefs")), prof(db, QStringLiteral("Prof")),
        path(db, QStringLiteral("Path")), pres(db, QStringLiteral("Pres")),
        pat(db, QStringLiteral("Patient")), exa(db, QStringLiteral("Examen")),
        mes(db, QStringLiteral("Mesure"));
    for (store::Table* t : {&clefs, &prof, &path, &pres, &pat, &exa, &mes})
        t->open();
    // The practice's single row (a fresh home may have made it empty).
    clefs.first();
    // first() moves to the practice's row. An empty table gets one row appended, otherwise the
    // existing row is edited, so the home keeps a single practice row.
    if (clefs.isEmpty())
        clefs.append();
    else
        clefs.edit();
    clefs.setString(QStringLiteral("Nom"), QStringLiteral("Cabinet Lumière"));
    clefs.setString(QStringLiteral("Adresse"), longText(200));
    clefs.setString(QStringLiteral("Tel"), QStringLiteral("01 23 45 67 89"));
    clefs.setString(QStringLiteral("MAIL"), QStringLiteral("contact@lumiere.example"));
    clefs.setString(QStringLiteral("WEB"), QStringLiteral("www.lumiere.example"));
    clefs.setString(QStringLiteral("LOGO"), QStringLiteral("no-such-logo.png"));
    clefs.post();
    prof.append();
    prof.setString(QStringLiteral("Nom"), QStringLiteral("Menuisière"));
    prof.post();
    path.append();
    path.setString(QStringLiteral("NOM"), QStringLiteral("Hallux valgus"));
    path.post();
    pres.append();
    pres.setString(QStringLiteral("NOM"), QStringLiteral("Martin"));
    pres.setString(QStringLiteral("PRENOM"), QStringLiteral("Paul"));
    pres.post();
    pat.append();
    pat.setString(QStringLiteral("NOM"), kPatientName);
    pat.setString(QStringLiteral("PRENOM"), kPatientFirstName);
    pat.setDate(QStringLiteral("BIRTHDT"), kBirth);
    pat.setString(QStringLiteral("VILLE"), QStringLiteral("Lyon"));
    pat.setString(QStringLiteral("SEXE"), QStringLiteral("F"));
    pat.setString(QStringLiteral("POIDS"), QStringLiteral("61"));
    pat.setString(QStringLiteral("TAILLE"), QStringLiteral("168"));
    pat.setString(QStringLiteral("POINTURE"), QStringLiteral("39"));
    pat.setInteger(QStringLiteral("FK_USE"), 1);
    // The profession row was posted above, so its PK_PRO can be read from it here. The examination
    // links its pathology, prescriber and patient the same way, each posted before.
    pat.setInteger(QStringLiteral("FK_PRO"), prof.asInteger(QStringLiteral("PK_PRO")));
    pat.post();
    h.patient = pat.asInteger(QStringLiteral("PK_PAT"));
    exa.append();
    exa.setInteger(QStringLiteral("FK_PAT"), h.patient);
    exa.setDate(QStringLiteral("DATE_EXA"), QDate(2024, 3, 5));
    exa.setString(QStringLiteral("INTITULE"), QStringLiteral("Bilan podologique"));
    exa.setString(QStringLiteral("POIDS"), QStringLiteral("61"));
    exa.setString(QStringLiteral("TAILLE"), QStringLiteral("168"));
    exa.setString(QStringLiteral("POINTURE"), QStringLiteral("39"));
    exa.setDate(QStringLiteral("PRESCDT"), QDate(2024, 2, 20));
    exa.setInteger(QStringLiteral("FK_PTH"), path.asInteger(QStringLiteral("PK_PTH")));
    exa.setInteger(QStringLiteral("FK_PRE"), pres.asInteger(QStringLiteral("PK_PRE")));
    exa.setString(QStringLiteral("NOTE"), longText(200));
    exa.post();
    h.exam = exa.asInteger(QStringLiteral("PK_EXA"));
    // The keys, ids and types arrays line up by index: static S, dynamic D, posture P, coupled C.
    // Each measurement gets HEURE 10:00 to 10:03 by index and a note numbered from 1, and its
    // PK_MES, read after post, goes into the matching DocumentHome field.
    int* keys[] = {&h.staticKey, &h.dynamicKey, &h.postureKey, &h.coupledKey};
    const int ids[] = {h.staticId, h.dynamicId, h.postureId, h.coupledId};
    const char* types[] = {"S", "D", "P", "C"};
    for (int i = 0; i < 4; ++i) {
        mes.append();
        mes.setInteger(QStringLiteral("FK_EXA"), h.exam);
        mes.setTime(QStringLiteral("HEURE"), QTime(10, i));
        mes.setString(QStringLiteral("TYPE"), QString::fromLatin1(types[i]));
        mes.setInteger(QStringLiteral("FK_DAT"), ids[i]);
        mes.setString(QStringLiteral("NOTE"), QStringLiteral("Mesure %1").arg(i + 1));
        mes.post();
        *keys[i] = mes.asInteger(QStringLiteral("PK_MES"));
    }
    mes.flush();
    return h;
}

} // namespace doctest
