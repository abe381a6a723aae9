[playlist]
Title1
Length1=abc
Lengt
