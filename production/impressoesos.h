#pragma once
#include "production/estrutura.h"

#include <QList>
#include <QSqlRecord>
#include <QString>

class QWidget;
class TextPrinter;

// What a production order ("OS") shows and prints: the sold products of its
// load, the unfinished products and raw materials it needs (each summed per
// item) and the storage address of the raw materials that have one. The two
// order screens and the generator's pop-up read it once and show and print
// the same rows.
struct DadosOS
{
    int codos = 0;
    int codlote = 0;
    QString lote;                  // the load's name
    QList<QSqlRecord> itens;       // codprod, descricao, secao, qt
    QList<QSqlRecord> inacabados;  // codigo, descricao, und, qt
    QList<QSqlRecord> materias;    // codigo, descricao, und, qt
    QList<QSqlRecord> enderecos;   // codigo, descricao, qt, predio, rua, nivel, apto

    // Some raw material has no storage address.
    bool faltaEndereco() const { return enderecos.size() != materias.size(); }
};

// Reads an order's rows, with the unfinished products and raw materials of
// the generation `g`.
DadosOS LeDadosOS(Geracao g, int codos);

// Which screen prints: the generated order (with the start) or the started
// one ("Relação de Materiais Usados"); their titles and item rows differ.
enum class TelaOS { ItensMateria, MateriaisUsados };

// The four 66 x 96 text prints; each sends the document out on closing.
void ImprimeItensOS(TextPrinter &rd, const DadosOS &d, TelaOS tela, const QSqlRecord &empresa);
void ImprimeInacabadosOS(TextPrinter &rd, const DadosOS &d, TelaOS tela, const QSqlRecord &empresa);
void ImprimeMateriaOS(TextPrinter &rd, const DadosOS &d, TelaOS tela, const QSqlRecord &empresa);
void ImprimeMateriaEnderecoOS(TextPrinter &rd, const DadosOS &d, TelaOS tela, const QSqlRecord &empresa);

// The three prints in order (items, unfinished products, raw materials), each
// behind its question; the raw materials may go with their addresses, refused
// with a warning while some raw material has none.
void ImprimeOS(const DadosOS &d, TelaOS tela, QWidget *parent = nullptr);

extern const QString kFaltaEndereco;   // "Existem itens que não tem endereçamento cadastrado."
