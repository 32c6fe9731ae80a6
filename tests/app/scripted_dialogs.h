// Answers the program's message boxes and modal windows in tests: every message is recorded, confirmations
// and input boxes take queued answers, modal windows are handed to a script instead of a modal loop.
#pragma once

#include "dialogs.h"

#include <QDialog>
#include <QQueue>
#include <QStringList>
#include <functional>

class ScriptedDialogs : public pelta::Dialogs {
public:
    QStringList messages;             // inform and error texts, in order
    QStringList confirmations;        // confirm texts, in order
    QQueue<bool> confirmAnswers;      // default: true
    QQueue<QStringList> inputAnswers; // askText: {text}; askPair: {first, second}; empty list: cancel
    QQueue<std::function<int(QDialog*)>> scripts; // one per modal window, in order; none left: rejected

    ScriptedDialogs() { pelta::setDialogs(this); }
    ~ScriptedDialogs() override { pelta::setDialogs(nullptr); }

    void inform(QWidget*, const QString& text) override { messages << text; }
    void error(QWidget*, const QString& text, const QString&) override { messages << text; }
    bool confirm(QWidget*, const QString& text) override {
        confirmations << text;
        return confirmAnswers.isEmpty() ? true : confirmAnswers.dequeue();
    }
    // A yes/no question is answered like a confirmation ("&Oui" for true).
    bool question(QWidget* parent, const QString& text) override { return confirm(parent, text); }
    // A deletion is answered like any confirmation.
    bool confirmDeletion(QWidget* parent, const QString& text) override { return confirm(parent, text); }
    bool askText(QWidget*, const QString&, const QString&, QString* text) override {
        if (inputAnswers.isEmpty()) return false;
        const QStringList a = inputAnswers.dequeue();
        if (a.isEmpty()) return false;
        *text = a.value(0);
        return true;
    }
    bool askPair(QWidget*, const QString&, const QString&, const QString&, QString* first, QString* second,
                 bool) override {
        if (inputAnswers.isEmpty()) return false;
        const QStringList a = inputAnswers.dequeue();
        if (a.isEmpty()) return false;
        *first = a.value(0);
        *second = a.value(1);
        return true;
    }
    int run(QDialog* d) override {
        if (scripts.isEmpty()) return QDialog::Rejected;
        return scripts.dequeue()(d);
    }
};
