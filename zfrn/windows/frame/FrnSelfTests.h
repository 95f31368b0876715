// Hands the framework's self-tests to the built-in self-test battery.
#pragma once

// Registers every test the framework provides with RunSelfTest; called once at start.
void InstallSelfTests();
