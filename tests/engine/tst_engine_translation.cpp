// Interface languages: the number-to-locale table, the translators of a component, and the engine's texts
// following PBTranslate through the C interface.
#include <peltabox/peltabox.h>
#include <translation/languages.h>
#include <translation/number_text.h>

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLibraryInfo>
#include <QRegularExpression>
#include <QTest>

using namespace pelta::engine;

namespace {
// Looks up the engine's "&Annuler" in the TfmMsgBox context through the installed translators, so
// each test reads the current language from one source text: with French it comes back unchanged,
// and with English installed it reads "&Cancel".
QString engineCancel() {
    return QCoreApplication::translate("pelta::engine::TfmMsgBox", "&Annuler");
}
} // namespace

// The tests run in declaration order and share the process-wide translators and locale, so the
// translation tests end by going back to French (12 or 3), and the next test starts from the
// source texts.
class TestEngineTranslation : public QObject {
    Q_OBJECT

private slots:
    // The test expects PELTA_HOME from its environment. Creating it first lets
    // homeTranslationsComeFirst build its own folders beneath it.
    void initTestCase() { QVERIFY(QDir().mkpath(qEnvironmentVariable("PELTA_HOME"))); }

    // Each row gives a number and what the table yields for it. Both 3 and 12 are French. 0 and 99
    // are not listed, yet they still fall back to fr_FR as the source language with character set
    // 0, so an unlisted number behaves like French.
    void numbersMapToLocales_data() {
        QTest::addColumn<int>("number");
        QTest::addColumn<QString>("locale");
        QTest::addColumn<bool>("source");
        QTest::addColumn<int>("charset");
        QTest::addColumn<bool>("listed");
        QTest::newRow("12 French") << 12 << "fr_FR" << true << 0 << true;
        QTest::newRow("3 French") << 3 << "fr_FR" << true << 0 << true;
        QTest::newRow("9 English") << 9 << "en_GB" << false << 0 << true;
        QTest::newRow("7 Japanese") << 7 << "ja_JP" << false << 128 << true;
        QTest::newRow("0 unset") << 0 << "fr_FR" << true << 0 << false;
        QTest::newRow("unknown") << 99 << "fr_FR" << true << 0 << false;
    }
    void numbersMapToLocales() {
        QFETCH(int, number);
        QFETCH(QString, locale);
        QFETCH(bool, source);
        QFETCH(int, charset);
        QFETCH(bool, listed);
        // The four lookups are checked separately, so the fallback of each one is covered for
        // unlisted numbers.
        QCOMPARE(localeForLanguage(number).name(), locale);
        QCOMPARE(isSourceLanguage(number), source);
        QCOMPARE(characterSetForLanguage(number), charset);
        QCOMPARE(findLanguage(number) != nullptr, listed);
    }

    void numbersAreUnique() {
        QList<int> seen;
        for (const LanguageEntry& e : languageTable()) {
            // A repeated number would make the lookups ambiguous. The failure message names the
            // number that repeats.
            QVERIFY2(!seen.contains(e.number), qPrintable(QString::number(e.number)));
            seen << e.number;
        }
    }

    // With no English file for an unknown component, the call fails and logs a warning matching
    // the pattern. Even so, 9 is recorded as that component's language, and the engine's own text
    // stays French.
    void missingTranslationKeepsFrenchAndIsLogged() {
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("nosuchpart: no translation for "
                                                                             "language 9 .*stay French")));
        QVERIFY(!installTranslation(QStringLiteral("nosuchpart"), 9));
        QCOMPARE(installedLanguage(QStringLiteral("nosuchpart")), 9);
        QCOMPARE(engineCancel(), QStringLiteral("&Annuler"));
        // French installs nothing and cannot fail.
        QVERIFY(installTranslation(QStringLiteral("nosuchpart"), 12));
    }

#ifdef PELTA_HAVE_TRANSLATIONS
    // PBTranslate and the language configuration code are both expected to return 1 and switch the
    // engine's texts. Code 3 restores French just as 12 does.
    void engineTextsFollowPBTranslate() {
        QCOMPARE(PBTranslate(9), 1);
        QCOMPARE(engineCancel(), QStringLiteral("&Cancel"));
        QCOMPARE(PBTranslate(12), 1);
        QCOMPARE(engineCancel(), QStringLiteral("&Annuler"));
        // The configuration code of the language does the same.
        QCOMPARE(PBSetConfiguration(PB_CONFIG_LANGUAGE, 9), 1);
        QCOMPARE(engineCancel(), QStringLiteral("&Cancel"));
        QCOMPARE(PBSetConfiguration(PB_CONFIG_LANGUAGE, 3), 1);
        QCOMPARE(engineCancel(), QStringLiteral("&Annuler"));
    }

    void aNewLanguageReplacesThePreviousTranslator() {
        QVERIFY(installTranslation(QStringLiteral("peltabox"), 9));
        // A repeated install must succeed without stacking a second translator. The later failed
        // switch to 7 shows that the English translator was removed, because the text returns to
        // French.
        QVERIFY(installTranslation(QStringLiteral("peltabox"), 9)); // installed once, not stacked
        QCOMPARE(engineCancel(), QStringLiteral("&Cancel"));
        // No Japanese file: the English one is gone and the source texts come back.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("peltabox: no translation")));
        QVERIFY(!installTranslation(QStringLiteral("peltabox"), 7));
        QCOMPARE(engineCancel(), QStringLiteral("&Annuler"));
        QVERIFY(installTranslation(QStringLiteral("peltabox"), 9));
        QVERIFY(installTranslation(QStringLiteral("peltabox"), 12));
        QCOMPARE(engineCancel(), QStringLiteral("&Annuler"));
    }

    void homeTranslationsComeFirst() {
        // A practice home's own folder wins over the build's: a copy of the English file under the
        // Japanese name is found there.
        const QString home = QDir(qEnvironmentVariable("PELTA_HOME")).filePath(QStringLiteral("otherhome"));
        QVERIFY(QDir().mkpath(QDir(home).filePath(QStringLiteral("translations"))));
        const QString target = QDir(home).filePath(QStringLiteral("translations/peltabox_ja.qm"));
        // QFile::copy does not overwrite an existing file, so any copy left from an earlier run is
        // removed first.
        QFile::remove(target);
        QVERIFY(QFile::copy(QStringLiteral(PELTA_TRANSLATIONS_DIR "/peltabox_en.qm"), target));
        // Given a home, the lookup tries home/translations before the build's folder. There the
        // English copy stored under the Japanese name makes language 7 read "&Cancel".
        QVERIFY(installTranslation(QStringLiteral("peltabox"), 7, home));
        QCOMPARE(engineCancel(), QStringLiteral("&Cancel"));
        QVERIFY(installTranslation(QStringLiteral("peltabox"), 12, home));
    }
#endif

    // The interface language sets the locale of the numbers shown and Qt's own texts (its dialogs).
    void interfaceLocale_data() {
        QTest::addColumn<int>("language");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QString>("fixed");
        QTest::addColumn<QString>("version");
        QTest::addColumn<QString>("qtOpen"); // QFileDialog's "&Open"
        QTest::newRow("French") << 12 << "1000,0"
                                << "  25,7"
                                << "2,3"
                                << "&Ouvrir";
        QTest::newRow("English") << 9 << "1000.0"
                                 << "  25.7"
                                 << "2.3"
                                 << "&Open";
    }
    void interfaceLocale() {
        QFETCH(int, language);
        QFETCH(QString, shown);
        QFETCH(QString, fixed);
        QFETCH(QString, version);
        QFETCH(QString, qtOpen);
        const bool qtTexts = QFileInfo::exists(QDir(QLibraryInfo::path(QLibraryInfo::TranslationsPath))
                                                   .filePath(QStringLiteral("qtbase_fr.qm")));
        // French reports success only when Qt's qtbase_fr.qm is installed. English is expected to
        // succeed either way.
        QCOMPARE(installInterfaceLocale(language), qtTexts || language == 9);
        // In both locales, 1000.0 with one decimal shows no group separator.
        QCOMPARE(shownNumber(1000.0, 1), shown); // no thousands separator
        // QString::asprintf writes '.' as the separator. shownDecimals must swap it for the
        // locale's separator and keep the padding, so "  25.7" becomes "  25,7" in French.
        QCOMPARE(shownDecimals(QString::asprintf("%6.1f", 25.7)), fixed);
        // A version stored as a float reads as written.
        QCOMPARE(shownNumber(2.3f), version);
        // Skips instead of failing where Qt's translation files are missing. The number checks
        // above have already run.
        if (!qtTexts) QSKIP("Qt's translations are not installed (qt6-translations-l10n)");
        QCOMPARE(QCoreApplication::translate("QFileDialog", "&Open"), qtOpen);
    }
    void cleanupTestCase() {
        installInterfaceLocale(9);
        // Returns to English and the C default locale, so the last row's French does not carry
        // into the rest of the process.
        QLocale::setDefault(QLocale::c());
    }
};

// A QCoreApplication is enough, since only translators and locales are exercised.
QTEST_GUILESS_MAIN(TestEngineTranslation)
#include "tst_engine_translation.moc"
