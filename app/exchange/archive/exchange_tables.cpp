/*
 * Maps each practice table to its exchange table and lists the tables an archive must contain. The
 * map is a function-local static, built on the first call and shared by every caller after that.
 */
#include "exchange_tables.h"

namespace exchange {

const QHash<QString, QString>& exchangeNames() {
    // Tables an archive never holds map to a name no table has, so that a stray file cannot stand in for
    // them.
    static const QHash<QString, QString> names{
        {QStringLiteral("patient"), QStringLiteral("TmpPat")},
        {QStringLiteral("examen"), QStringLiteral("TmpExa")},
        {QStringLiteral("mesure"), QStringLiteral("TmpMes")},
        {QStringLiteral("data"), QStringLiteral("TmpData")},
        {QStringLiteral("posturo"), QStringLiteral("TmpPosturo")},
        {QStringLiteral("prof"), QStringLiteral("TmpProf")},
        {QStringLiteral("path"), QStringLiteral("TmpPath")},
        {QStringLiteral("pres"), QStringLiteral("TmpPres")},
        {QStringLiteral("norme"), QStringLiteral("TmpNorme")},
        {QStringLiteral("users"), QStringLiteral("TmpNoTable")},
        {QStringLiteral("user"), QStringLiteral("TmpNoTable")},
        {QStringLiteral("clefs"), QStringLiteral("TmpNoTable")},
        {QStringLiteral("jeu"), QStringLiteral("TmpNoTable")},
        {QStringLiteral("type"), QStringLiteral("TmpNoTable")},
    };
    return names;
}

// Built anew on each call. Each name is also a value of exchangeNames(), so every required table
// is one the mapping produces.
QStringList requiredExchangeTables() {
    return {QStringLiteral("TmpPat"), QStringLiteral("TmpExa"), QStringLiteral("TmpMes"),
            QStringLiteral("TmpData")};
}

} // namespace exchange
