/*
 * Checks that a plain MainForm, once shown, has its surface named Pic1 and covering the whole
 * window rect.
 */
#include "shell/main_form.h"

#include <gtest/gtest.h>

namespace heming {
namespace {

TEST(MainFormTest, OpensWithTheTableSurfaceFillingTheWindow) {
  TableState state;
  ConnectionState connection;
  AppHooks hooks = AppHooks::Plain();
  MainForm form(state, connection, hooks);
  form.show();
  ASSERT_NE(form.Pic1(), nullptr);
  EXPECT_EQ(form.Pic1()->objectName(), "Pic1");
  EXPECT_EQ(form.Pic1()->geometry(), form.rect());
}

}  // namespace
}  // namespace heming
