#pragma once
#include <QDate>
#include <QHash>
#include <QList>
#include <QSaveFile>
#include <QSqlRecord>
#include <QString>
#include <QVariant>
#include <QVariantMap>

#include "platform/textointeiro.h"

#include <functional>
#include <memory>
#include <stdexcept>

// What the tax and accounting file writers share: a row read by column name
// whatever its letter case, the file's code page, the number forms of the
// layouts, and a file that appears whole or not at all.

// One row handed to a file writer: from the database or from a test's
// fixture. Names are matched without regard to letter case, as the
// database matches them.
class Registro
{
public:
    Registro() = default;
    static Registro de(const QSqlRecord &r);
    static Registro de(const QVariantMap &m);

    void define(const QString &nome, const QVariant &valor) { m_valores.insert(nome.toLower(), valor); }
    bool contem(const QString &nome) const { return m_valores.contains(nome.toLower()); }
    QVariant valor(const QString &nome) const { return m_valores.value(nome.toLower()); }
    bool nulo(const QString &nome) const { return valor(nome).isNull(); }
    // The value as stored: null is empty, a number in its shortest form with
    // a decimal point, a date as yyyy-MM-dd. Typed text is cleaned for the
    // file (CampoDeArquivo).
    QString texto(const QString &nome) const;
    double numero(const QString &nome) const { return valor(nome).toDouble(); }
    QDate data(const QString &nome) const;

private:
    QHash<QString, QVariant> m_valores;
};

// Typed text as a field of a record file: in the files' form
// (TextoDeArquivo: invisible characters dropped, control characters and
// line breaks as blanks, letters composed), and the field separator '|' a
// blank too, so that a name or a remark can neither shift the fields of its
// record nor start a record of its own. Every file the writers make is a
// file of line records and the separated ones all use '|'; in a fixed-width
// file the blank keeps the width.
QString CampoDeArquivo(const QString &texto);

// A field of a fixed-width record: the text in the files' form
// (TextoDeArquivo), its
// first `largura` characters in whole characters (CortaInteiro), filled
// with `enchimento` up to `largura` on its right (`aDireita`: on its left).
// Every field of every fixed-width file is made here, so a long text never
// moves the fields after it and a short one never pulls them in: each
// holds exactly its width, one byte a character in the code page.
QString CampoFixo(const QString &texto, int largura, QChar enchimento = QLatin1Char(' '), bool aDireita = false);

// Text in the Windows code page 1252 the receiving programs read:
// ParaWindows1252 (platform/textointeiro.h), which every record goes
// through, in the files' form (TextoDeArquivo) whatever field it holds.

// A file's figures are written from the value as it was typed or stored,
// never from the binary double's noise: the value at fifteen significant
// digits, as every screen shows it, and from ten trillion on in full (the
// shortest decimal that is this double), as the kit's FormatFloat reads it.
// The shortest form of a number (12.5, 100, 17.08) with the given decimal
// separator.
QString NumeroCurto(double valor, QChar separador = QLatin1Char('.'));
// A fixed number of decimals with a decimal point ("0.00" -> 100.00),
// rounded half away from zero on the decimal digits, as typed values are.
QString NumeroFixo(double valor, int casas);
// The value cut (not rounded) to two decimals, then in its shortest form.
QString NumeroCortado(double valor);
// An amount kept in whole centavos with a decimal point: two decimals
// ("1234.50"), or its shortest form ("1234.5"); every digit exact.
QString NumeroDeCentavos(qint64 centavos);
QString NumeroCurtoDeCentavos(qint64 centavos);
// The value cut (not rounded) to its centavos, as a whole number of them
// (1.5 -> "150", 12.349 -> "1234").
QString CentavosCortados(double valor);

// Removes the accents of the Latin-1 letters the layouts name (À..Ü, à..ü,
// Ç, ç, Ñ, ñ); every other character stays.
QString SemAcentoLatin1(const QString &texto);
// The text without any of the given characters.
QString SemCaracteres(const QString &texto, const QString &caracteres);

// A text file written beside its final name and renamed into place when it
// is complete: a failure midway leaves the old file (or none), never half a
// new one. The name is a Windows path mapped by CaminhoLocal.
class ArquivoTexto
{
public:
    explicit ArquivoTexto(const QString &caminhoWindows);
    ~ArquivoTexto();
    // Opens the file; throws std::runtime_error with a message for the user.
    void abre();
    QIODevice *dispositivo() { return m_arquivo.get(); }
    // Renames the finished file into place; throws on failure.
    void conclui();
    QString caminhoLocal() const { return m_local; }

private:
    QString m_windows, m_local;
    std::unique_ptr<QSaveFile> m_arquivo;
};

// The progress of a file being made: `feitos` of `total` steps (notes,
// products, entries), called between steps and once more when every step is
// done, before the file is put in place. Answering false cancels: the writer
// stops and throws ArquivoCancelado, and the file is left as it was (the old
// one, or none).
using ProgressoArquivo = std::function<bool(int feitos, int total)>;

class ArquivoCancelado : public std::runtime_error
{
public:
    ArquivoCancelado() : std::runtime_error("Geração do arquivo cancelada. Nenhum arquivo foi gravado.") {}
    QString mensagem() const { return QString::fromUtf8(what()); }
};

// Reports a step; throws ArquivoCancelado when the answer is to stop. No
// progress (empty) never cancels.
void AvancaArquivo(const ProgressoArquivo &progresso, int feitos, int total);

// A file of any size is written as it is read: the keys of its rows first
// (a few bytes a row, in the file's order), then the rows a batch of keys at
// a time, each batch written before the next is read.
QList<qint64> LeChaves(const QString &sql, const QVariantList &valores);
// Runs `sql`, whose "%1" stands for a batch's keys (bound), for each run of
// `lote` keys in order; `faz` gets the batch's rows, its keys and how many
// keys came before it.
using LoteDeLinhas = std::function<void(const QList<QSqlRecord> &linhas, const QList<qint64> &chaves, int antes)>;
void PorLotes(const QString &sql, const QList<qint64> &chaves, int lote, const LoteDeLinhas &faz);

// Why the record `registro`, the `linha`-th of its file, cannot be written:
// a character the code page has in no form, not as its base letter nor as a
// plain look-alike (an emoji), which would go out as "?" and change what the
// receiving program reads. The message names the character, what the
// record is written from (`origem`: "do produto 10 (ANEL)", the register or
// document a person corrects), the record and its field; empty when every
// character is carried.
QString RecusaCaractereDoArquivo(const QString &registro, int linha, const QString &origem = {});

// How a refusal names a register or document a record is written from.
QString OrigemProduto(const QString &codigo, const QString &descricao);
QString OrigemNota(const QString &numero, const QString &serie);

// Writes records: text joined in the code page, records apart by CR LF. A
// record with a character the code page lacks in every form is refused whole
// (RecusaCaractereDoArquivo, thrown as std::runtime_error): the file is then
// not put in place.
class GravadorRegistros
{
public:
    enum class Fim { ComQuebra, SemQuebra };
    GravadorRegistros(QIODevice *saida, Fim fim) : m_saida(saida), m_fim(fim) {}
    // One record. With SemQuebra the line break goes before every record but
    // the first, so the last one has none.
    void grava(const QString &registro);
    int quantidade() const { return m_quantidade; }
    // What the records written from now on are made of, as a refusal names
    // it (OrigemProduto, OrigemNota; empty: the record alone).
    void origem(const QString &deOnde) { m_origem = deOnde; }

private:
    QIODevice *m_saida;
    Fim m_fim;
    int m_quantidade = 0;
    QString m_origem;
};
