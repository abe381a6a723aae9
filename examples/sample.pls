[playlist]
File1=music/01 Morning Over Tallin.mp3
Title1=Nightjar Quartet - Morning Over Tallin
Length1=245
File2=music/02 Salt & Cedar.mp3
Title2=Nightjar Quartet - Salt & Cedar
Length2=312
File3=http://radio.example.org/aurora
Title3=Radio Aurora - live stream
Length3=-1
NumberOfEntries=3
Version=2
