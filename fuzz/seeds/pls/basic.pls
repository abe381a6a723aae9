[playlist]
File1=a.mp3
Title1=First = one
Length1=245
Title2=Second
Length2=-1
Length3=3725
NumberOfEntries=3
Version=2
