// The display parameters: each scroll bar writes its value, scaled, into the locked box beside it.
#include <string>

#include "fractal_image/fraktalbild.h"
#include "platform/zahltext.h"

namespace {
QString Zahl(double v) {
    return QString::fromStdString(plat::ZahlText(v));
}
}  // namespace

void FraktalBild::hscAufloesung_Change() {
    f_.txtAufloesung->SetText(Zahl(f_.hscAufloesung->Value()));
}

void FraktalBild::hscDivergenz_Change() {
    f_.txtDivergenz->SetText(Zahl(f_.hscDivergenz->Value()));
}

void FraktalBild::hscIterationen_Change() {
    // 10 x value as a 16-bit whole number: at most 1000 over the bar's range.
    const auto zehnfach = static_cast<std::int16_t>(10 * f_.hscIterationen->Value());
    f_.txtIterationen->SetText(Zahl(zehnfach));
}

void FraktalBild::hscWeissab_Change() {
    // The number text of the value read back, times 5, written as plain digits.
    const double v = plat::TextZahl(plat::ZahlText(f_.hscWeissab->Value()));
    f_.txtWeissab->SetText(QString::number(static_cast<long long>(v) * 5));
}

void FraktalBild::hscZykelsucher_Change() {
    f_.txtZykelsucher->SetText(Zahl(static_cast<double>(f_.hscZykelsucher->Value()) * 0.01));
}

void FraktalBild::Label4_Click() {
    f_.txtZykelsucher->SetText(Zahl(static_cast<double>(f_.hscZykelsucher->Value()) * 0.1));
}
