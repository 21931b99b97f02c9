/*
 * Puts the checkout components into the registry, each under a string spelled like its class. The
 * scanner mode and the card payment also publish member functions by name, chained onto their Add
 * calls, so renaming such a function in C++ means deciding about its string as well.
 */
#include "supermarket/modes/checkout_register.h"

#include "platform/registry.h"
#include "supermarket/modes/bag_mode.h"
#include "supermarket/modes/payment_cc.h"
#include "supermarket/modes/scanner_mode.h"

void RegisterCheckoutComponents(platform::ComponentRegistry& registry) {
  using namespace Quillberry::Supermarket;
  registry.Add<ScannerMode>("ScannerMode")
      .Method("PaymentCash", &ScannerMode::PaymentCash)
      .Method("PaymentCC", &ScannerMode::PaymentCC);
  registry.Add<ScannerItem>("ScannerItem");
  registry.Add<QGRPaymentCC>("QGRPaymentCC")
      .Method("OnUndo", &QGRPaymentCC::OnUndo)
      .Method("OnClean", &QGRPaymentCC::OnClean)
      .Method("OnSubmit", &QGRPaymentCC::OnSubmit)
      .Method("OnTapKeyNumber", &QGRPaymentCC::OnTapKeyNumber)
      .Method("SetTotal", &QGRPaymentCC::SetTotal);
  registry.Add<QGRCCCard>("QGRCCCard");
  registry.Add<QGRPaymentKey>("QGRPaymentKey");
  registry.Add<QGRBagMode>("QGRBagMode");
  registry.Add<QGRBagItem>("QGRBagItem");
}
