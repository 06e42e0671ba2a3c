namespace tablorn {}
