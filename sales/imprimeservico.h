#pragma once
// The printed gold-plating service order: text pages of 66 lines by 96
// columns, the page head on every page, 34 lines a page (lines 15 to 48)
// with weights, plating and labour indexes, price per gram and value, then
// on the last page the weight totals, the gold used for plating and labour,
// the value in reais and in grams of gold, the value in words and the
// customer's signature.

#include "platform/db.h"
#include "platform/textpage.h"

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QSqlDatabase>
#include <QString>

namespace ImpressaoServico {

struct Item
{
    QString referencia, descricao, obs;
    double kgentrada = 0, kgsaida = 0;   // grams
    double indbanho = 0;                 // the service's plating index
    double mobra = 0;                    // labour index worked back from the value (0: not sold by gold weight)
    double vlliq = 0;
    double indice = 0;                   // the gold value of the line
};

struct Dados
{
    qint64 numped = 0;
    QDate dtpedido;
    int codcli = 0;
    QString cliente, endereco, numero, bairro, cidade, cep, tel1;
    QList<Item> itens;      // by reference, then description
    double ttEntrada = 0, ttSaida = 0;      // grams
    double totalBanho = 0, totalMObra = 0;  // grams of gold
    double totalLiquido = 0;
    double totalAU = 0;     // the order's value in grams of gold
    QString usuario;
    QDateTime impressoEm;
};

Dados LeDados(qint64 numped, const QString &usuario, QSqlDatabase db = Db::main());

// Lays the order out on a new TextPrinter (abrir() is called here); the
// caller closes it.
void Imprime(TextPrinter &tp, const Dados &dados);

// The service screen's call after a save: reads the order, lays it out and
// shows the preview (caption "Servicos").
void ImprimeServico(qint64 numped, const QString &usuario, QSqlDatabase db = Db::main());

// What the service document printed after a save and from the order
// consultation share: the columns of the line grid's rules and the heads of
// its number cells (on line 13).
const QList<int> &RegrasDaGrade();
void CabecasDosNumeros(TextPrinter &tp);

} // namespace ImpressaoServico
