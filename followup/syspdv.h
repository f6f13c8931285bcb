#pragma once
#include "fiscal/arquivotexto.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <stdexcept>

// The master-data files the outside point-of-sale program (SysPDV) imports:
// fixed-width records in code page 1252, one a line, each ended by CR LF.
// The record writers are plain functions from a row to the bytes of one
// record (without its line end); the file writers read the tables in pages
// by key, so a shop of any size never has a whole table in memory.
//
// Every field is filled and cut to its width, so a record never shifts: a
// text too long is cut, a text too short (or empty) is filled with blanks.
// A number that does not fit its field (a negative price, a section code of
// 100 or more) would shift the record or lose digits: it is refused instead,
// and the file being written stays as it was. The refusal of a file
// (RegistrosRecusados) names every row with such a value, by its code, and
// the fields concerned, so they can all be mended at once. A text with a
// character the code page has in no form (an emoji), which would go out as
// "?", is refused the same way.
namespace SysPDV {

enum class Arquivo { Clientes, Auxiliar, Grupo, Produto, Secao, Subgrupo };

// In the order "Gerar Arquivos" writes them.
QList<Arquivo> Arquivos();
// "SYSPCLI.TXT", ...
QString NomeArquivo(Arquivo arquivo);
// The Windows folder the files go to.
QString PastaPadrao();   // "C:\SYSPDV\"

// A number wider than its field.
class CampoExcedido : public std::runtime_error
{
public:
    CampoExcedido(const QString &campo, const QString &valor, int largura);
    QString mensagem() const { return QString::fromUtf8(what()); }
};

// The rows of a file with values wider than their fields, one line each:
// "Produto 12: campo perlucro, valor -5.00 (7 posições)".
class RegistrosRecusados : public std::runtime_error
{
public:
    RegistrosRecusados(const QString &arquivo, const QStringList &linhas);
    QString mensagem() const { return QString::fromUtf8(what()); }
    QStringList linhas() const { return m_linhas; }

private:
    QStringList m_linhas;
};

// Fields: `texto` in the code page, in the files' form (TextoDeArquivo:
// invisible characters dropped, line breaks and control characters as
// blanks), filled with blanks and cut to `largura`.
QByteArray Alfa(const QString &texto, int largura);
// `valor` with a Delphi-style mask ("0000000000.00"), decimal point instead
// of comma; refused (CampoExcedido named `campo`) when wider than the mask.
QByteArray Numero(double valor, const QString &mascara, const QString &campo);
// A date column as the layout writes it: an empty date is 30/12/1899.
QByteArray Data(const QVariant &valor, const QString &formato);

// One record of each file.
QByteArray RegistroCliente(const Registro &r);    // 199 bytes
QByteArray RegistroAuxiliar(const Registro &r);   // 34 bytes
QByteArray RegistroProduto(const Registro &r);    // 416 bytes
QByteArray RegistroSecao(const Registro &r);      // 32 bytes
QByteArray RegistroGrupo(const Registro &r);      // 5 + the group name (at most 30)
QByteArray RegistroSubgrupo(const Registro &r);   // 8 + the subgroup name (at most 30)

// The reason an export folder cannot be used (it cannot be created or
// written), or empty.
QString ConferePasta(const QString &pastaWindows);

// Writes one file into the folder from its table, read in pages of `pagina`
// rows in key order (the table's order). The file is made under a temporary
// name and renamed into place when complete. `progresso` sees the rows
// written of the rows to write. Returns the records written. Throws
// RegistrosRecusados (every row read, nothing written), Db::Error,
// std::runtime_error (the file) and ArquivoCancelado.
int GravaArquivo(Arquivo arquivo, const QString &pastaWindows = PastaPadrao(), const ProgressoArquivo &progresso = {},
                 int pagina = 1000);

// Reads `tabela` in pages of `pagina` rows by `chave` (a numeric key),
// handing each row to `cada`: what GravaArquivo reads with, and what any
// export of a whole table can. `condicao` (code, no values) narrows it.
void LeEmPaginas(const QString &tabela, const QString &chave, const QString &colunas, const QString &condicao,
                 int pagina, const std::function<void(const QSqlRecord &)> &cada);

} // namespace SysPDV
