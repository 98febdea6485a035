// Stand-ins for the Windows font families the windows name, so text has about the same widths.
#pragma once

// Call once after the application object exists.
void InstallFontSubstitutes();
