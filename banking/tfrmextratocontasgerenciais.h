#pragma once
#include "banking/saldos.h"
#include "shell/tfrmrelatoriomodelo.h"

#include <QSqlRecord>

#include <optional>

class MaskedDateEdit;

// The money moves by management account, read in one statement: the
// payables paid, the receivable lines received, the cheque and cash
// deposits and the own cheques paid, each a line with its money in or out.
namespace ExtratoContas {

// The lines of a period, or every line before a date.
enum class Faixa { Periodo, Anterior };

struct Consulta
{
    QString sql;
    QVariantList valores;
};

// The accounts that had a receipt or a payment in the period.
Consulta ContasDoPeriodo(const Periodo &periodo);
// Every move of every account (data, codigo, origem_destino, historico,
// entrada, saida, conta), by date.
Consulta Movimentos(const Periodo &periodo, Faixa faixa);
// The payables and receipts of one account, optionally of one money account
// (cash or bank) only.
Consulta MovimentosConta(int codconta, std::optional<int> codbanco, const Periodo &periodo, Faixa faixa);
// The balance (money in less money out) of a statement's lines.
Consulta Saldo(const Consulta &movimentos);

// The lines read and their figures: the balance before the period from the
// lines before it, the entries and outflows summed from the lines shown.
struct Extrato
{
    QList<QSqlRecord> linhas;
    Saldos::Periodo figuras;
};
// Reads the lines of the period and the balance before it; a refusal of the
// database is said and gives nothing.
std::optional<Extrato> Le(const Consulta &periodo, const Consulta &anterior);

} // namespace ExtratoContas

// "Extrato de Contas Gerenciais": the accounts that moved money in a period;
// its print lists every move of the period with the balances.
class TfrmExtratoContasGerenciais : public TfrmRelatorioModelo
{
    Q_OBJECT
public:
    explicit TfrmExtratoContasGerenciais(QWidget *owner = nullptr);

    MaskedDateEdit *d1 = nullptr;
    MaskedDateEdit *d2 = nullptr;
    GradeLista *DBGrid1 = nullptr;

    bool btnPesquisarClick() override;
    void btnImprimirClick() override;
    bool Imprime(TextPrinter &rd) override;
    // Opens the statement of the account of the current row.
    void DBGrid1DblClick();

    // The moves and figures of the last search.
    const ExtratoContas::Extrato &extrato() const { return m_extrato; }

private:
    void cabecalho(TextPrinter &rd, int pagina) const;
    ExtratoContas::Extrato m_extrato;
};
