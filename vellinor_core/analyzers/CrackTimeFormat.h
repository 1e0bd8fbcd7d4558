#pragma once

#include <QString>

// The short crack-time text of the validation tab ("Instantáneo", "59 s", "3 días",
// "Siglos"), translated in the context "VellinorApp" through the installed catalogue.
QString format_crack_time(double seconds);
