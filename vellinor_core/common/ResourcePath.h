#pragma once

#include <QString>

// Joins the application's base directory (the directory of the running executable,
// which in the delivered layout is the unpack directory holding ui/ and resources/)
// with a relative path.
QString resource_path(const QString& relative);

// The base directory itself.
QString resource_base_dir();

// Test hook: tests run from their own directory and point the base at the build tree.
void set_resource_base_dir_for_testing(const QString& dir);
