// Placeholder until the window test lands.
