#pragma once
#include "shell/searchdialog.h"

#include <QDate>
#include <QString>

class TextPrinter;

// The prints of a stand-alone receivable title, with no widgets: the simple
// receipt of a listed title and the pre-printed bank bill of a duplicata.
namespace ImpressaoAvulso {

struct DadosRecibo
{
    QString cliente;
    double valor = 0;
    QDate data;            // the day printed ("Data: ...")
    QString razaoSocial;   // the company's
    QString cnpj;
};

// "Recibo": one page of 33 lines by 96 columns, without accents.
void MontaRecibo(TextPrinter &tp, const DadosRecibo &d);

struct DadosBoleto
{
    bool contraApresentacao = false;
    QDate vencimento;
    QDate emissao;
    QString documento;
    double valor = 0;
    QString cliente, cpf, cnpj;
    QString endereco, bairro, cidade, uf, cep;
};

// The bank bill: one page of 24 lines by 80 columns, without accents.
void MontaBoleto(TextPrinter &tp, const DadosBoleto &d);

// The largest value the bill's pre-printed value box holds (the mask's 9
// columns at 20 cpi): the most a stand-alone title's "Valor:" takes.
constexpr double kMaiorValorBoleto = 999999999.99;

// "Data: quinta-feira , 10 de fevereiro de 2027." as the receipt dates itself.
QString DataPorExtenso(const QDate &data);

} // namespace ImpressaoAvulso

// "Procura Cliente": customers by name for the stand-alone title.
class TfrmProcClienteAvulso : public SearchDialog
{
    Q_OBJECT
public:
    explicit TfrmProcClienteAvulso(QWidget *owner = nullptr);
};

// "Consulta Conta Gerencial": management accounts by description.
class TfrmProcContaGerencial : public SearchDialog
{
    Q_OBJECT
public:
    explicit TfrmProcContaGerencial(QWidget *owner = nullptr);
};
