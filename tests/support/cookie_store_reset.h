#pragma once

// Forgets every cookie in the process-wide store: a fresh start for a test.
void clear_cookie_store();
